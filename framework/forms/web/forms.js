// The DOM backend's behaviour in the page: how the controls answer the
// keyboard and the mouse, and the modal message box. The C++ peers build
// the elements; what the user does reaches them through one exported
// function, alakzat_forms_event, called so that a handler may wait for a
// message box (Asyncify). Loaded before the program (--pre-js).

Module['alakzatForms'] = (function () {
  'use strict';

  // Kinds of input the C++ side is told of; see WebPeers.cpp.
  const PICKED = 0, EDITED = 1, CLICKED = 2;

  // The program's name, from the script that loads it: "alakzat-poli.js".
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
    const name = file.replace(/\.[^.]*$/, '');
    return name || 'alakzat';
  }


  // How the window looks: a framed box with a caption bar, the controls at
  // their definition's places. Local fonts only.
  const style = `
.alakzat-window { position: relative; box-sizing: border-box; border: 4px solid #c9c9c9; background: #f0f0f0;
  color: #000; font-family: var(--alakzat-font); font-size: var(--alakzat-font-size); line-height: normal;
  box-shadow: 0 2px 8px rgba(0,0,0,.25); left: 8px; top: 8px; }
.alakzat-window, .alakzat-window * { font-family: var(--alakzat-font); font-size: var(--alakzat-font-size); }
.alakzat-caption { height: 19px; line-height: 19px; padding: 0 4px; background: #2b579a; color: #fff;
  white-space: nowrap; overflow: hidden; text-overflow: ellipsis; user-select: none; }
.alakzat-client { position: relative; overflow: hidden; }
.alakzat-client :is(label, div, input, button, fieldset, .alakzat-combo) { position: absolute; box-sizing: border-box; margin: 0; }
.alakzat-label { white-space: pre; overflow: visible; line-height: 13px; }
.alakzat-label.alakzat-wrap { white-space: pre-wrap; overflow-wrap: anywhere; overflow: hidden; }
.alakzat-client input { padding: 1px 3px; border: 1px solid #7a7a7a; background: #fff; color: #000; }
.alakzat-client button, .alakzat-box button { padding: 0 4px; border: 1px solid #adadad; border-radius: 0;
  background: #e1e1e1; color: #000; }
.alakzat-client button:hover, .alakzat-box button:hover { background: #e5f1fb; border-color: #0078d7; }
.alakzat-client :focus-visible, .alakzat-box button:focus { outline: 1px dotted #000; outline-offset: -3px; }
.alakzat-client input:focus { outline: none; border-color: #0078d7; }
.alakzat-combo input { left: 0; top: 0; bottom: 0; right: 17px; width: auto; height: auto; border-right: none; }
.alakzat-combo button.alakzat-arrow { right: 0; top: 0; bottom: 0; width: 17px; height: auto; padding: 0;
  border: 1px solid #7a7a7a; background: #e1e1e1; font-size: 8px; line-height: 1; }
.alakzat-listbox { position: absolute; left: 0; right: 0; top: 100%; z-index: 10; margin: 0; padding: 0;
  list-style: none; background: #fff; border: 1px solid #646464; max-height: 200px; overflow-y: auto; }
.alakzat-listbox[hidden] { display: none; }
.alakzat-listbox li { height: 13px; line-height: 13px; padding: 0 3px; white-space: pre; cursor: default; }
.alakzat-listbox li:hover, .alakzat-listbox li.alakzat-active { background: #0078d7; color: #fff; }
.alakzat-client fieldset { border: none; padding: 0; min-width: 0; }
.alakzat-client fieldset > .alakzat-frame { position: absolute; left: 0; right: 0; top: 6px; bottom: 0;
  border: 1px solid #d5dfe5; pointer-events: none; }
.alakzat-client fieldset > legend { position: absolute; left: 8px; top: 0; padding: 0 2px; line-height: 13px;
  background: #f0f0f0; white-space: pre; }
.alakzat-client [hidden] { display: none !important; }
.alakzat-overlay { position: fixed; inset: 0; z-index: 100; background: rgba(0,0,0,.15); display: flex;
  align-items: center; justify-content: center; }
.alakzat-box { min-width: 180px; max-width: min(480px, calc(100vw - 32px)); max-height: calc(100vh - 32px);
  display: flex; flex-direction: column; border: 1px solid #888; background: #f0f0f0; color: #000;
  font-family: var(--alakzat-font); font-size: var(--alakzat-font-size); box-shadow: 0 4px 16px rgba(0,0,0,.35); }
.alakzat-box .alakzat-caption { flex: none; }
.alakzat-box-body { display: flex; gap: 10px; align-items: flex-start; padding: 14px 14px 10px; overflow: auto;
  background: #fff; }
.alakzat-box-text { margin: 0; white-space: pre-wrap; overflow-wrap: anywhere; font: inherit; }
.alakzat-error-icon { flex: none; width: 24px; height: 24px; border-radius: 50%; background: #c42b1c; color: #fff;
  text-align: center; line-height: 24px; font-size: 13px; }
.alakzat-box button { align-self: flex-end; margin: 10px 14px; min-width: 75px; height: 23px; }
`;

  function installStyle(fontFamilies, fontSize) {
    const root = document.documentElement;
    root.style.setProperty('--alakzat-font', fontFamilies);
    root.style.setProperty('--alakzat-font-size', fontSize);
    if (document.getElementById('alakzat-forms-style')) return;
    const element = document.createElement('style');
    element.id = 'alakzat-forms-style';
    element.textContent = style;
    document.head.appendChild(element);
  }

  function mountPoint() {
    return document.getElementById('application') || document.body;
  }

  // A label that names a control must be a <label for>; one that names
  // none stays what it was made as.
  function retag(element, tagName) {
    const replacement = document.createElement(tagName);
    for (const attribute of Array.from(element.attributes))
      replacement.setAttribute(attribute.name, attribute.value);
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
    if (showText) input.value = index >= 0 && index < all.length ? all[index].textContent : '';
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
    box.className = 'alakzat-box' + (isError ? ' alakzat-error' : '');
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
    openBox = {overlay: overlay, returnFocus: returnFocus, closed: closed, whenClosed: whenClosed};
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
    'programName': programName, 'installStyle': installStyle, 'mountPoint': mountPoint, 'retag': retag,
    'wireButton': wireButton, 'wireComboBox': wireComboBox, 'markOption': markOption,
    'openMessageBox': openMessageBox, 'whenMessageBoxClosed': whenMessageBoxClosed,
    'isMessageBoxOpen': () => openBox !== null, 'runningEvents': () => running,
  };
})();
