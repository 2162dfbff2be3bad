// The DOM backend's behaviour in the page: how the controls answer the
// keyboard and the mouse, and the modal message box. The C++ peers build
// the elements; what the user does reaches them through one exported
// function, alakzat_forms_event, called so that a handler may wait for a
// message box (Asyncify). Loaded before the program (--pre-js).

Module['alakzatForms'] = (function () {
  'use strict';

  // Kinds of input the C++ side is told of; see WebPeers.cpp.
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

  function report(peer, kind, index) {
    if (openBox) return;
    countRunning(1);
    const finished = () => countRunning(-1);
    try {
      const done = Module['ccall']('alakzat_forms_event', null, ['number', 'number', 'number'], [peer, kind, index],
                                   {'async': true});
      if (done && typeof done.then === 'function')
        done.then(finished, error => { finished(); console.error('alakzat: an event failed:', error); });
      else
        finished();
    } catch (error) {
      finished();
      console.error('alakzat: an event failed:', error);
    }
  }

  function programName() {
    const file = scriptUrl.split(/[?#]/)[0].split('/').pop();
    const name = file.replace(/(\.[0-9a-f]{10})?\.[^.]*$/, '');
    return name || 'alakzat';
  }


  // How the window looks is forms.css. A page made for the programs holds
  // it already, hashed in its policy; a program for any other page is
  // built with it as Module['alakzatFormsStyle'] and adds it here.
  function installStyle(fontFamilies, fontSize) {
    const root = document.documentElement;
    root.style.setProperty('--alakzat-font', fontFamilies);
    root.style.setProperty('--alakzat-font-size', fontSize);
    if (document.getElementById('alakzat-forms-style') || !Module['alakzatFormsStyle']) return;
    const element = document.createElement('style');
    element.id = 'alakzat-forms-style';
    element.textContent = Module['alakzatFormsStyle'];
    document.head.appendChild(element);
  }

  // Below the window's width (with its margins), or on a touch screen, the
  // window reflows into one column (forms.css, .alakzat-reflow); so does an
  // open box. Otherwise the window is the definition's.
  let reflow = null;
  function watchReflow(windowElement, width) {
    if (reflow && reflow.width === width && reflow.element === windowElement) return;
    if (reflow) reflow.query.removeEventListener('change', reflow.apply);
    const query = window.matchMedia(`(max-width: ${width + 16 - 0.02}px), (pointer: coarse)`);
    const apply = () => {
      windowElement.classList.toggle('alakzat-reflow', query.matches);
      if (openBox) openBox.box.classList.toggle('alakzat-reflow', query.matches);
    };
    reflow = {element: windowElement, width: width, query: query, apply: apply};
    query.addEventListener('change', apply);
    apply();
  }
  const reflowing = () => reflow !== null && reflow.query.matches;

  // A label on the row of the field it names, left of it, gets as wide as
  // the gap before the field and no wider: text the user spaces wider wraps
  // there instead of running under the field. Read from the places the
  // definition gave, whichever layout shows.
  function fitLabels(client) {
    const place = element => ({left: parseFloat(element.style.left), top: parseFloat(element.style.top),
                               height: parseFloat(element.style.height)});
    for (const label of client.querySelectorAll('label[for]')) {
      const named = document.getElementById(label.htmlFor);
      if (!named) continue;
      const field = named.closest('.alakzat-combo') || named;
      if (field.parentNode !== label.parentNode) continue;
      const at = place(label), to = place(field);
      if ([at.left, at.top, to.left, to.top, to.height].some(Number.isNaN)) continue;
      if (to.left <= at.left || at.top < to.top - 4 || at.top > to.top + to.height) continue;
      label.style.maxWidth = (to.left - at.left - 2) + 'px';
      label.classList.add('alakzat-fitted');
    }
  }

  // The first control takes the focus at start, but a window in a frame
  // takes it only when its frame has it: a page showing programs in frames
  // keeps its own focus and its scroll position.
  function focusAtStart(element) {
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
    button.addEventListener('click', () => report(peer, CLICKED, 0));
  }

  // An editable drop-down after the ARIA combobox pattern: the input holds
  // the text; the arrow button and Alt+Down open the list; arrows move the
  // active option, Enter or a click picks it, Escape closes.
  function wireComboBox(input, arrow, listbox, peer) {
    let active = -1;

    const options = () => Array.from(listbox.children);
    const isOpen = () => !listbox.hidden;
    const selectedIndex = () => options().findIndex(option => option.getAttribute('aria-selected') === 'true');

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
      listbox.hidden = false;
      input.setAttribute('aria-expanded', 'true');
      arrow.setAttribute('aria-expanded', 'true');
      setActive(selectedIndex());
    }
    function close() {
      if (!isOpen()) return;
      listbox.hidden = true;
      input.setAttribute('aria-expanded', 'false');
      arrow.setAttribute('aria-expanded', 'false');
      setActive(-1);
    }
    function pick(index) {
      const all = options();
      close();
      if (index < 0 || index >= all.length) return;
      all.forEach((option, i) => option.setAttribute('aria-selected', i === index ? 'true' : 'false'));
      input.value = all[index].textContent;
      report(peer, PICKED, index);
    }

    // Pressing the arrow or an option keeps the focus in the input.
    arrow.addEventListener('mousedown', event => event.preventDefault());
    listbox.addEventListener('mousedown', event => event.preventDefault());
    arrow.addEventListener('click', () => {
      input.focus();
      if (isOpen()) close(); else open();
    });
    listbox.addEventListener('click', event => {
      const option = event.target.closest('[role="option"]');
      if (option && listbox.contains(option)) pick(options().indexOf(option));
    });
    input.addEventListener('blur', close);
    input.addEventListener('input', () => report(peer, EDITED, 0));
    input.addEventListener('keydown', event => {
      const count = options().length;
      switch (event.key) {
      case 'ArrowDown':
        if (event.altKey || !isOpen()) {
          open();
          if (!event.altKey && active < 0) setActive(0);
        } else {
          setActive(Math.min(active + 1, count - 1));
        }
        break;
      case 'ArrowUp':
        if (event.altKey) close();
        else if (!isOpen()) { open(); if (active < 0) setActive(count - 1); }
        else setActive(Math.max(active - 1, 0));
        break;
      case 'Home':
      case 'End':
        if (!isOpen()) return;
        setActive(event.key === 'Home' ? 0 : count - 1);
        break;
      case 'Enter':
        if (!isOpen()) return;
        if (active >= 0) pick(active); else close();
        break;
      case 'Escape':
        if (!isOpen()) return;
        close();
        break;
      default:
        return;
      }
      event.preventDefault();
    });
  }

  // The combo box's own marking of an item, from code: shows its text when
  // asked to, reports nothing.
  function markOption(input, listbox, index, showText) {
    const all = Array.from(listbox.children);
    all.forEach((option, i) => option.setAttribute('aria-selected', i === index ? 'true' : 'false'));
    const text = index >= 0 && index < all.length ? all[index].textContent : '';
    if (showText && input.value !== text) input.value = text;
  }

  // A modal box over the page: caption, text, OK. The focus stays inside
  // while it is open and goes back where it was when it closes. The promise
  // is kept until the box closes.
  function openMessageBox(caption, text, isError) {
    if (openBox) closeMessageBox();
    const returnFocus = document.activeElement;
    const overlay = document.createElement('div');
    overlay.className = 'alakzat-overlay';
    const box = document.createElement('div');
    box.className = 'alakzat-box' + (isError ? ' alakzat-error' : '') + (reflowing() ? ' alakzat-reflow' : '');
    box.setAttribute('role', 'alertdialog');
    box.setAttribute('aria-modal', 'true');
    box.id = 'alakzat-message-box';
    const title = document.createElement('div');
    title.className = 'alakzat-caption';
    title.id = 'alakzat-message-box-caption';
    title.textContent = caption;
    const body = document.createElement('div');
    body.className = 'alakzat-box-body';
    const message = document.createElement('p');
    message.className = 'alakzat-box-text';
    message.id = 'alakzat-message-box-text';
    message.textContent = text;
    const ok = document.createElement('button');
    ok.type = 'button';
    ok.textContent = 'OK';
    box.setAttribute('aria-labelledby', title.id);
    box.setAttribute('aria-describedby', message.id);
    if (isError) {
      const icon = document.createElement('span');
      icon.className = 'alakzat-error-icon';
      icon.setAttribute('aria-hidden', 'true');
      icon.textContent = '\u2716';
      body.appendChild(icon);
    }
    body.appendChild(message);
    box.append(title, body, ok);
    overlay.appendChild(box);
    mountPoint().appendChild(overlay);

    let closed;
    const whenClosed = new Promise(resolve => { closed = resolve; });
    openBox = {overlay: overlay, box: box, returnFocus: returnFocus, closed: closed, whenClosed: whenClosed};
    ok.addEventListener('click', closeMessageBox);
    box.addEventListener('keydown', event => {
      if (event.key === 'Enter' || event.key === 'Escape') {
        event.preventDefault();
        closeMessageBox();
      } else if (event.key === 'Tab') {
        event.preventDefault(); // OK is the box's only stop
        ok.focus();
      }
    });
    // A click beside the box leaves the focus in it.
    overlay.addEventListener('mousedown', event => { if (event.target === overlay) event.preventDefault(); });
    ok.focus();
  }

  function closeMessageBox() {
    if (!openBox) return;
    const box = openBox;
    openBox = null;
    box.overlay.remove();
    const back = box.returnFocus;
    if (back && back.isConnected && typeof back.focus === 'function') back.focus();
    box.closed();
  }

  function whenMessageBoxClosed() {
    return openBox ? openBox.whenClosed : Promise.resolve();
  }

  // Quoted: the C++ side and the tests call these by name, and the closure
  // compiler renames every property it is not shown as a string.
  return {
    'programName': programName, 'installStyle': installStyle, 'watchReflow': watchReflow, 'fitLabels': fitLabels,
    'focusAtStart': focusAtStart, 'mountPoint': mountPoint, 'retag': retag, 'putLast': putLast,
    'wireButton': wireButton, 'wireComboBox': wireComboBox, 'markOption': markOption,
    'openMessageBox': openMessageBox, 'whenMessageBoxClosed': whenMessageBoxClosed,
    'isMessageBoxOpen': () => openBox !== null,
  };
})();
