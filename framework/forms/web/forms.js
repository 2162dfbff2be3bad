// The DOM backend's behaviour in the page: how the controls answer the
// keyboard and the mouse, and the modal message box. The C++ peers build
// the elements; what the user does reaches them through one exported
// function, alakzat_forms_event, called so that a handler may wait for a
// message box (Asyncify). Loaded before the program (--pre-js).

Module['alakzatForms'] = (function () {
  'use strict';

  // Kinds of input the C++ side is told of; see Input in WebPeers.h.
  const PICKED = 0, EDITED = 1, CLICKED = 2;

  // The program's name, from the script that loads it: "alakzat-poli.js",
  // or "alakzat-poli.1a2b3c4d5e.js" with the hash of its content.
  const scriptUrl = typeof document !== 'undefined' && document.currentScript ? document.currentScript.src : '';

  // Set while a message box is open: the wasm waits inside a handler then,
  // and no other input may enter it.
  let openBox = null;

  // Events whose handler has not returned yet: one that waits for a box
  // counts until the box is closed and the handler has gone on to its end.
  // Shown on the page's root element, for tests that watch from outside.
  let running = 0;
  function countRunning(change) {
    running += change;
    document.documentElement.setAttribute('data-alakzat-running-events', String(running));
  }

  // A page that holds the window as first drawn has a start-up script
  // (the site's startup.js): input made before the program was ready waits
  // in its list, in order, as [element, kind, index], and is handed to the
  // program once the window is taken over. Other pages have none.
  const start = (typeof window !== 'undefined' && window['alakzatStart']) || null;
  // The number the program knows each control's element by, from when the
  // program has taken it over; and the elements listened to already.
  const peers = new WeakMap();
  const wired = new WeakSet();
  let waiting = start !== null;  // until the early input has been handed over

  function report(element, kind, index) {
    if (waiting) start['early'].push([element, kind, index]);
    else deliver(peers.get(element), kind, index);
  }

  // The program's answer to one input; kept when it has finished, a box it
  // opened closed.
  function deliver(peer, kind, index) {
    if (openBox || !peer) return Promise.resolve();
    countRunning(1);
    const finished = () => countRunning(-1);
    const failed = error => { finished(); console.error('alakzat: an event failed:', error); };
    try {
      const done = Module['ccall']('alakzat_forms_event', null, ['number', 'number', 'number'], [peer, kind, index],
                                   {'async': true});
      if (done && typeof done.then === 'function') return done.then(finished, failed);
      finished();
    } catch (error) {
      failed(error);
    }
    return Promise.resolve();
  }

  // The window is the program's: what the user did before that reaches the
  // program now, one input after the other, and then the page says it is
  // ready (data-alakzat-ready). After the program's start has returned to
  // the browser, which then runs the input.
  function started() {
    if (start) start['ready'] = true;
    const handOver = () => {
      const next = start ? start['early'].shift() : undefined;
      if (next) {
        deliver(peers.get(next[0]), next[1], next[2]).then(handOver);
        return;
      }
      waiting = false;
      document.documentElement.setAttribute('data-alakzat-ready', '');
      if (start && start['whenReady']) start['whenReady']();
    };
    setTimeout(handOver, 0);
  }

  // The window in the page as first drawn answers from when forms.js is
  // loaded: its combo boxes open, move and pick; their input and the
  // buttons' clicks wait for the program (report). The program's own wiring
  // then finds them listened to and names their peers.
  function listenBeforeStart() {
    if (!start) return;
    start['forms'] = true;
    Module['printErr'] = text => {
      // The runtime's word for an end it cannot go on from.
      if (/^Aborted\(/.test(text)) start['failWith'](text);
      console.warn(text);
    };
    const prerendered = document.querySelector('[data-alakzat-prerendered]');
    if (!prerendered) return;
    for (const combo of prerendered.querySelectorAll('.alakzat-combo'))
      wireComboBox(combo.querySelector('input'), combo.querySelector('button'), combo.querySelector('[role="listbox"]'), 0);
    for (const button of prerendered.querySelectorAll('button'))
      if (!button.closest('.alakzat-combo')) wireButton(button, 0);
  }

  // Text the user typed or picked into a field of the window before the
  // program took it over, which the program's start-up texts leave alone.
  function keepsEarlyText(input) {
    return start !== null && input.closest('[data-alakzat-prerendered]') !== null && input.value !== input.defaultValue;
  }

  function programName() {
    const file = scriptUrl.split(/[?#]/)[0].split('/').pop();
    const name = file.replace(/(\.[0-9a-f]{10})?\.[^.]*$/, '');
    return name || 'alakzat';
  }


  // How the window looks is forms.css. A page made for the programs holds
  // it already, hashed in its policy; a program for any other page is
  // built with it as Module['alakzatFormsStyle'] and adds it here.
  // The font's size is in pixels at a 16 px default font (forms.css).
  function installStyle(fontFamilies, fontPixels) {
    const root = document.documentElement;
    root.style.setProperty('--alakzat-font', fontFamilies);
    root.style.setProperty('--alakzat-font-px', String(fontPixels));
    if (document.getElementById('alakzat-forms-style') || !Module['alakzatFormsStyle']) return;
    const element = document.createElement('style');
    element.id = 'alakzat-forms-style';
    element.textContent = Module['alakzatFormsStyle'];
    document.head.appendChild(element);
  }

  // Below the window's width (with its margins) at the user's text size,
  // or on a touch screen, the window reflows into one column (forms.css,
  // .alakzat-reflow); so does an open box. Otherwise the window is the
  // definition's. The query is in em, the default font size, which a
  // prerendered page's copy of it follows too; a larger minimum font size
  // is measured here and added.
  let reflow = null;
  function watchReflow(windowElement, width) {
    const query = window.matchMedia(`(max-width: ${(((width + 16) * beyondDefaultSize() - 0.02) / 16).toFixed(5)}em),`
                                    + ' (pointer: coarse)');
    if (reflow && reflow.media === query.media && reflow.element === windowElement) return;
    if (reflow) reflow.query.removeEventListener('change', reflow.apply);
    const apply = () => {
      windowElement.classList.toggle('alakzat-reflow', query.matches);
      if (openBox) openBox.box.classList.toggle('alakzat-reflow', query.matches);
    };
    reflow = {element: windowElement, media: query.media, query: query, apply: apply};
    query.addEventListener('change', apply);
    apply();
  }

  // How much larger the window's unit is than the default font size makes
  // it: more than 1 where the minimum font size enlarges the window's text.
  // The default size is read as a width in rem, which the minimum leaves
  // alone (the root's computed font size does not). A zoom of the text
  // alone (Firefox, WebKit) grows the unit, rem and the query's em alike.
  function beyondDefaultSize() {
    if (typeof getComputedStyle !== 'function') return 1; // prerendering
    const probe = newElement('span', 'alakzat-measure');
    probe.style.width = '16rem';
    mountPoint().appendChild(probe);
    const unit = parseFloat(getComputedStyle(probe).getPropertyValue('--alakzat-px'));
    const rem = probe.getBoundingClientRect().width / 16;
    probe.remove();
    const ratio = unit * 16 / rem;
    return Number.isFinite(ratio) && ratio > 1 ? ratio : 1;
  }

  const reflowing = () => reflow !== null && reflow.query.matches;

  // A label on the row of the field it names, left of it, gets as wide as
  // the gap before the field and no wider: text the user spaces wider wraps
  // there instead of running under the field. Read from the places the
  // definition gave, whichever layout shows.
  function fitLabels(client) {
    const place = element => ({left: definitionPixels(element.style.left), top: definitionPixels(element.style.top),
                               height: definitionPixels(element.style.height)});
    for (const label of client.querySelectorAll('label[for]')) {
      const named = document.getElementById(label.htmlFor);
      if (!named) continue;
      const field = named.closest('.alakzat-combo') || named;
      if (field.parentNode !== label.parentNode) continue;
      const at = place(label), to = place(field);
      if ([at.left, at.top, to.left, to.top, to.height].some(Number.isNaN)) continue;
      if (to.left <= at.left || at.top < to.top - 4 || at.top > to.top + to.height) continue;
      label.style.maxWidth = `calc(${to.left - at.left - 2} * var(--alakzat-px))`;
      label.classList.add('alakzat-fitted');
    }
  }

  // The definition's pixels in a place the backend wrote, calc(N * unit).
  function definitionPixels(length) {
    const number = /^calc\((-?[\d.]+) \*/.exec(length);
    return number ? Number(number[1]) : parseFloat(length);
  }

  // The first control takes the focus at start, but a window in a frame
  // takes it only when its frame has it: a page showing programs in frames
  // keeps its own focus and its scroll position.
  function focusAtStart(element) {
    if (start) return; // given at the first drawing (startup.js)
    let framed = true;
    try { framed = window.self !== window.top; } catch (error) { /* another origin's frame */ }
    if (!framed || document.hasFocus()) element.focus({'preventScroll': framed});
  }

  // Puts the elements, children of the parent, last in it in this order,
  // unless they stand so already.
  function putLast(parent, elements) {
    const children = Array.from(parent.children);
    const tail = children.slice(children.length - elements.length);
    if (tail.length === elements.length && tail.every((child, i) => child === elements[i])) return;
    for (const element of elements) parent.appendChild(element);
  }

  function mountPoint() {
    return document.getElementById('application') || document.body;
  }

  // A label that names a control must be a <label for>; one that names
  // none stays what it was made as.
  function retag(element, tagName) {
    const replacement = document.createElement(tagName);
    // The style through the CSSOM: a page's policy refuses a style attribute.
    for (const attribute of Array.from(element.attributes))
      if (attribute.name !== 'style') replacement.setAttribute(attribute.name, attribute.value);
    replacement.style.cssText = element.style.cssText;
    while (element.firstChild) replacement.appendChild(element.firstChild);
    element.replaceWith(replacement);
    return replacement;
  }

  function wireButton(button, peer) {
    if (peer) peers.set(button, peer);
    if (wired.has(button)) return;
    wired.add(button);
    button.addEventListener('click', () => report(button, CLICKED, 0));
  }

  // An editable drop-down after the ARIA combobox pattern: the input holds
  // the text; the arrow button and Alt+Down open the list; arrows move the
  // active option, Enter or a click picks it, Escape closes.
  function wireComboBox(input, arrow, listbox, peer) {
    if (peer) peers.set(input, peer);
    if (wired.has(input)) return;
    wired.add(input);
    const list = comboBoxList(input, arrow, listbox);
    wireComboBoxPointer(list, input, arrow, listbox);
    input.addEventListener('blur', () => list.close());
    input.addEventListener('focus', () => describeComboBox(input));
    input.addEventListener('input', () => report(input, EDITED, 0));
    input.addEventListener('keydown', event => {
      const answer = comboBoxKeys.get(event.key);
      if (answer && answer(list, event.altKey)) event.preventDefault();
    });
  }

  // A combo box is described by its text and by the title of the group it
  // is in: Orca 48 reads neither of them when the focus comes to it (it
  // speaks the name where the text would be, and no group around it). Set
  // as the focus comes, when the text is the one to read; only attributes
  // change, not the window's elements.
  function describeComboBox(input) {
    if (!input.id) return;
    const ids = [];
    const group = input.closest('fieldset');
    const legend = group && group.querySelector('legend');
    if (legend && legend.textContent) {
      if (!legend.id) legend.id = input.id + '-group';
      ids.push(legend.id);
    }
    // Its own text, as the text of a field referred to is its value.
    if (input.value) ids.push(input.id);
    if (ids.length) input.setAttribute('aria-describedby', ids.join(' '));
    else input.removeAttribute('aria-describedby');
  }

  // A combo box's list: open or closed, its active option (the one the
  // arrows move and Enter picks), and picking one, which the program is
  // told of.
  function comboBoxList(input, arrow, listbox) {
    let active = -1;
    const options = () => Array.from(listbox.children);
    const isOpen = () => !listbox.hidden;

    function setExpanded(expanded) {
      listbox.hidden = !expanded;
      input.setAttribute('aria-expanded', String(expanded));
      arrow.setAttribute('aria-expanded', String(expanded));
    }
    function setActive(index) {
      const all = options();
      all.forEach((option, i) => option.classList.toggle('alakzat-active', i === index));
      active = index >= 0 && index < all.length ? index : -1;
      if (active >= 0 && isOpen()) {
        input.setAttribute('aria-activedescendant', all[active].id);
        all[active].scrollIntoView({'block': 'nearest'});
      } else {
        input.removeAttribute('aria-activedescendant');
      }
    }
    function open() {
      if (isOpen() || options().length === 0) return;
      setExpanded(true);
      setActive(selectedIndex(listbox));
    }
    function close() {
      if (!isOpen()) return;
      setExpanded(false);
      setActive(-1);
    }
    function pick(index) {
      const all = options();
      close();
      if (index < 0 || index >= all.length) return;
      markSelected(listbox, index);
      input.value = all[index].textContent;
      report(input, PICKED, index);
    }
    return {
      options: options, isOpen: isOpen, open: open, close: close, pick: pick, setActive: setActive,
      active: () => active, count: () => options().length,
    };
  }

  // Pressing the arrow or an option keeps the focus in the input; a click
  // on the arrow opens or closes the list, one on an option picks it.
  function wireComboBoxPointer(list, input, arrow, listbox) {
    arrow.addEventListener('mousedown', event => event.preventDefault());
    listbox.addEventListener('mousedown', event => event.preventDefault());
    arrow.addEventListener('click', () => {
      input.focus();
      if (list.isOpen()) list.close(); else list.open();
    });
    listbox.addEventListener('click', event => {
      const option = event.target.closest('[role="option"]');
      if (option && listbox.contains(option)) list.pick(list.options().indexOf(option));
    });
  }

  // What a key does to a combo box's list, given whether Alt is held; it
  // returns false for a key it leaves to the field. Down and Up open a
  // closed list on the first or the last option; Home, End, Enter and
  // Escape are the list's only while it is open. Keyed by the key's name,
  // which the closure compiler leaves alone in a Map.
  const comboBoxKeys = new Map([
    ['ArrowDown', (list, alt) => {
      if (alt || !list.isOpen()) {
        list.open();
        if (!alt && list.active() < 0) list.setActive(0);
      } else {
        list.setActive(Math.min(list.active() + 1, list.count() - 1));
      }
      return true;
    }],
    ['ArrowUp', (list, alt) => {
      if (alt) {
        list.close();
      } else if (!list.isOpen()) {
        list.open();
        if (list.active() < 0) list.setActive(list.count() - 1);
      } else {
        list.setActive(Math.max(list.active() - 1, 0));
      }
      return true;
    }],
    ['Home', list => whileOpen(list, () => list.setActive(0))],
    ['End', list => whileOpen(list, () => list.setActive(list.count() - 1))],
    ['Enter', list => whileOpen(list, () => { if (list.active() >= 0) list.pick(list.active()); else list.close(); })],
    ['Escape', list => whileOpen(list, () => list.close())],
  ]);
  function whileOpen(list, action) {
    if (!list.isOpen()) return false;
    action();
    return true;
  }

  function selectedIndex(listbox) {
    return Array.from(listbox.children).findIndex(option => option.getAttribute('aria-selected') === 'true');
  }
  function markSelected(listbox, index) {
    Array.from(listbox.children)
      .forEach((option, i) => option.setAttribute('aria-selected', i === index ? 'true' : 'false'));
  }

  // The combo box's own marking of an item, from code: shows its text when
  // asked to, reports nothing.
  function markOption(input, listbox, index, showText) {
    if (keepsEarlyText(input)) return;
    markSelected(listbox, index);
    const all = listbox.children;
    const text = index >= 0 && index < all.length ? all[index].textContent : '';
    if (showText && input.value !== text) input.value = text;
  }

  // A modal box over the page: caption, text, OK. The focus stays inside
  // while it is open and goes back where it was when it closes. The promise
  // is kept until the box closes.
  function openMessageBox(caption, text, isError) {
    if (openBox) closeMessageBox();
    const returnFocus = document.activeElement;
    const {overlay, box, ok} = buildMessageBox(caption, text, isError);
    mountPoint().appendChild(overlay);

    let closed;
    const whenClosed = new Promise(resolve => { closed = resolve; });
    // The box has the keys wherever the focus is in the page: a screen
    // reader's browse mode moves it onto the text it reads (Orca 48 onto
    // the box's message), and Enter must still close the box.
    const keys = event => {
      if (event.key === 'Enter' || event.key === 'Escape') {
        event.preventDefault();
        event.stopPropagation();
        closeMessageBox();
      } else if (event.key === 'Tab') {
        event.preventDefault(); // OK is the box's only stop
        event.stopPropagation();
        ok.focus();
      }
    };
    document.addEventListener('keydown', keys, true);
    openBox = {overlay: overlay, box: box, returnFocus: returnFocus, closed: closed, whenClosed: whenClosed, keys: keys};
    ok.addEventListener('click', closeMessageBox);
    // A click beside the box leaves the focus in it.
    overlay.addEventListener('mousedown', event => { if (event.target === overlay) event.preventDefault(); });
    ok.focus();
  }

  // The box's elements, an alert dialog named by its caption and described
  // by its text; an error's box shows a cross beside the text.
  function buildMessageBox(caption, text, isError) {
    const overlay = newElement('div', 'alakzat-overlay');
    const box = newElement('div',
                           'alakzat-box' + (isError ? ' alakzat-error' : '') + (reflowing() ? ' alakzat-reflow' : ''));
    box.id = 'alakzat-message-box';
    box.setAttribute('role', 'alertdialog');
    box.setAttribute('aria-modal', 'true');
    const title = newElement('div', 'alakzat-caption', caption);
    title.id = 'alakzat-message-box-caption';
    const body = newElement('div', 'alakzat-box-body');
    const message = newElement('p', 'alakzat-box-text', text);
    message.id = 'alakzat-message-box-text';
    const ok = newElement('button', '', 'OK');
    ok.type = 'button';
    box.setAttribute('aria-labelledby', title.id);
    box.setAttribute('aria-describedby', message.id);
    if (isError) {
      const icon = newElement('span', 'alakzat-error-icon', '\u2716');
      icon.setAttribute('aria-hidden', 'true');
      body.appendChild(icon);
    }
    body.appendChild(message);
    box.append(title, body, ok);
    overlay.appendChild(box);
    return {overlay: overlay, box: box, ok: ok};
  }

  // An element of that class, with that text (written as text, never as
  // markup).
  function newElement(tag, className, text) {
    const element = document.createElement(tag);
    if (className) element.className = className;
    if (text !== undefined) element.textContent = text;
    return element;
  }

  function closeMessageBox() {
    if (!openBox) return;
    const box = openBox;
    openBox = null;
    document.removeEventListener('keydown', box.keys, true);
    box.overlay.remove();
    const back = box.returnFocus;
    if (back && back.isConnected && typeof back.focus === 'function') back.focus();
    box.closed();
  }

  function whenMessageBoxClosed() {
    return openBox ? openBox.whenClosed : Promise.resolve();
  }

  listenBeforeStart();

  // Quoted: the C++ side and the tests call these by name, and the closure
  // compiler renames every property it is not shown as a string.
  return {
    'programName': programName, 'installStyle': installStyle, 'watchReflow': watchReflow, 'fitLabels': fitLabels,
    'focusAtStart': focusAtStart, 'mountPoint': mountPoint, 'retag': retag, 'putLast': putLast,
    'wireButton': wireButton, 'wireComboBox': wireComboBox, 'markOption': markOption,
    'openMessageBox': openMessageBox, 'whenMessageBoxClosed': whenMessageBoxClosed,
    'isMessageBoxOpen': () => openBox !== null, 'started': started, 'keepsEarlyText': keepsEarlyText,
  };
})();
