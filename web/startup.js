// A program's page until its program is ready, inline right after the window
// the page holds as first drawn: the window takes the focus and the keys at
// once; what needs the program (a button's click, text typed into a combo
// box) waits in alakzatStart.early, in order, until forms.js has come with
// the program's .js and takes over the listening; forms.js hands the list
// to the program once that is ready. A program that cannot start (no
// WebAssembly, its .js or .wasm not loaded, a failed compile, an error
// while it starts) says so here instead of leaving a window that looks
// ready and answers nothing.
(function () {
  'use strict';
  var form = document.querySelector('[data-alakzat-prerendered]');
  var status = document.getElementById('alakzat-start');
  var start = window.alakzatStart = {early: [], forms: false, ready: false, failed: false, fail: fail,
    failWith: failWith};
  var CLICKED = 2, EDITED = 1;
  var forgotten = Promise.resolve();
  var REASONS = {
    wasm: 'Ez a böngésző nem futtat WebAssemblyt, vagy ki van kapcsolva benne (például az iPhone zárolási módjában).',
    load: 'A program egy része nem érkezett meg a kiszolgálóról.',
    start: 'A program indítás közben hibába ütközött.'
  };

  // An error's message tells a file that did not arrive from any other end.
  function failWith(message) {
    fail(/fetch|failed to load/i.test(message) ? 'load' : 'start');
  }

  function fail(reason) {
    if (start.ready || start.failed || !form || !status) return;
    start.failed = true;
    var focused = form.contains(document.activeElement);
    form.inert = true;
    form.classList.add('alakzat-start-failed');
    document.documentElement.setAttribute('data-alakzat-failed', reason);
    var text = document.createElement('p');
    text.textContent = 'A program nem tudott elindulni. ' + REASONS[reason] +
      ' Töltse újra az oldalt, és ha így sem indul, nyissa meg egy másik böngészőben.';
    var reload = document.createElement('button');
    reload.type = 'button';
    reload.textContent = 'Újratöltés';
    reload.addEventListener('click', function () {
      forgotten.then(function () { location.reload(); });
    });
    status.append(text, reload);
    if (focused) reload.focus();
    // The reload goes to the server: a service worker may have kept what
    // failed, and one registered before the failure still answers the
    // reload until it is gone, so its caches go as well.
    forgotten = Promise.all([
      navigator.serviceWorker ? navigator.serviceWorker.getRegistrations().then(function (all) {
        return Promise.all(all.map(function (registration) { return registration.unregister(); }));
      }) : null,
      window.caches ? caches.keys().then(function (names) {
        return Promise.all(names.filter(function (name) { return name.indexOf('alakzat-') === 0; })
          .map(function (name) { return caches.delete(name); }));
      }) : null
    ]).then(null, function () {});
  }

  if (!form) return;
  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    fail('wasm');
    return;
  }

  // A script that did not load (missing, refused) reports on itself alone;
  // anything thrown before the program is ready ends its start.
  addEventListener('error', function (event) {
    var target = event.target;
    if (target && target.tagName === 'SCRIPT') fail('load');
    else if (event instanceof ErrorEvent) failWith(event.message);
  }, true);
  addEventListener('unhandledrejection', function (event) {
    failWith(String(event.reason));
  });

  // Until forms.js listens, a click on a button and text typed into a combo
  // box are kept for the program, and go no further.
  form.addEventListener('click', function (event) {
    var button = event.target.closest('button');
    if (start.forms || !button || button.closest('.alakzat-combo')) return;
    start.early.push([button, CLICKED, 0]);
    event.stopPropagation();
  }, true);
  form.addEventListener('input', function (event) {
    if (start.forms || event.target.getAttribute('role') !== 'combobox') return;
    start.early.push([event.target, EDITED, 0]);
  }, true);

  form.removeAttribute('inert');
  var first = form.querySelector('[data-alakzat-focus]');
  // As forms.js decides it: a window in a frame takes the focus only when
  // its frame has it. In the first frame, before it is drawn: the layout
  // the focus needs is that frame's, not one more inside the parsing.
  var framed = true;
  try { framed = window.self !== window.top; } catch (error) { /* another origin's frame */ }
  requestAnimationFrame(function () {
    if (first && !start.failed && document.activeElement === document.body && (!framed || document.hasFocus()))
      first.focus({preventScroll: framed});
  });
})();
