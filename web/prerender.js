// Runs a built program under Node on a small stand-in for the page's DOM,
// until its window is shown, and prints the window as it is first drawn:
//   node prerender.js PROGRAM.js PROGRAM.wasm [FORMS.css]  →  {"title", "html", "css"} on standard output
// FORMS.css is the backend's stylesheet, for a program built without it
// (the site's pages hold it).
// html is the window's markup, marked as prerendered (the DOM backend takes
// its elements over by their ids) and inert until the page's start-up
// script makes it answer, its first focus marked; css places its
// elements as the program placed them, since a page under a strict policy
// may hold no style attribute. Only what the DOM backend uses at start-up
// is here; anything else fails loudly.

'use strict';

const fs = require('fs');
const path = require('path');
const vm = require('vm');

const [scriptFile, wasmFile, formsCss] = process.argv.slice(2);
if (!scriptFile || !wasmFile) {
  console.error('usage: node prerender.js PROGRAM.js PROGRAM.wasm [FORMS.css]');
  process.exit(2);
}

// Properties that stand for attributes, as the DOM reflects them.
const reflected = {
  id: 'id', className: 'class', htmlFor: 'for', type: 'type', rel: 'rel', href: 'href',
  autocomplete: 'autocomplete', title: 'title',
};
const reflectedNumbers = {maxLength: 'maxlength', tabIndex: 'tabindex'};
const reflectedFlags = {hidden: 'hidden', inert: 'inert', disabled: 'disabled'};
const voidElements = new Set(['input', 'link', 'meta', 'br', 'img']);

function cssName(property) {
  return property.startsWith('--') ? property : property.replace(/[A-Z]/g, c => '-' + c.toLowerCase());
}

function makeStyle() {
  const values = new Map();
  const target = {
    setProperty: (name, value) => { if (value === '' || value == null) values.delete(name); else values.set(name, String(value)); },
    getPropertyValue: name => values.get(name) || '',
    removeProperty: name => { values.delete(name); },
    entries: () => [...values.entries()],
  };
  return new Proxy(target, {
    get(t, key) {
      if (key in t) return t[key];
      if (key === 'cssText') return [...values].map(([k, v]) => `${k}: ${v};`).join(' ');
      if (typeof key === 'string') return values.get(cssName(key)) || '';
      return undefined;
    },
    set(t, key, value) {
      if (key === 'cssText') {
        values.clear();
        for (const part of String(value).split(';')) {
          const at = part.indexOf(':');
          if (at > 0) values.set(part.slice(0, at).trim(), part.slice(at + 1).trim());
        }
      } else {
        t.setProperty(cssName(key), value);
      }
      return true;
    },
  });
}

class Text {
  constructor(data) { this.data = String(data); this.parentNode = null; this.nodeType = 3; }
  get textContent() { return this.data; }
  remove() { if (this.parentNode) this.parentNode.removeChild(this); }
}

class Element {
  constructor(tag, document) {
    this.localName = tag.toLowerCase();
    this.ownerDocument = document;
    this.attributeMap = new Map();
    this.childNodes = [];
    this.parentNode = null;
    this.nodeType = 1;
    this.style = makeStyle();
    this.value = '';
    this.spellcheck = true;
  }
  get tagName() { return this.localName.toUpperCase(); }
  get children() { return this.childNodes.filter(n => n instanceof Element); }
  get firstChild() { return this.childNodes[0] || null; }
  get parentElement() { return this.parentNode instanceof Element ? this.parentNode : null; }
  get isConnected() { return this.ownerDocument.documentElement.contains(this); }
  get attributes() { return [...this.attributeMap].map(([name, value]) => ({name, value})); }
  get classList() {
    const element = this;
    const list = () => (element.getAttribute('class') || '').split(/\s+/).filter(Boolean);
    const write = names => element.setAttribute('class', names.join(' '));
    return {
      contains: name => list().includes(name),
      add: (...names) => write([...new Set([...list(), ...names])]),
      remove: (...names) => write(list().filter(n => !names.includes(n))),
      toggle: (name, force) => {
        const on = force === undefined ? !list().includes(name) : !!force;
        write(on ? [...new Set([...list(), name])] : list().filter(n => n !== name));
        return on;
      },
    };
  }
  get textContent() { return this.childNodes.map(n => n.textContent).join(''); }
  set textContent(text) {
    for (const child of this.childNodes) child.parentNode = null;
    this.childNodes = text === '' || text == null ? [] : [new Text(text)];
    for (const child of this.childNodes) child.parentNode = this;
  }
  getAttribute(name) { return this.attributeMap.has(name) ? this.attributeMap.get(name) : null; }
  setAttribute(name, value) { this.attributeMap.set(String(name).toLowerCase(), String(value)); }
  removeAttribute(name) { this.attributeMap.delete(name); }
  hasAttribute(name) { return this.attributeMap.has(name); }
  contains(node) {
    for (let n = node; n; n = n.parentNode) if (n === this) return true;
    return false;
  }
  removeChild(node) {
    this.childNodes = this.childNodes.filter(n => n !== node);
    node.parentNode = null;
    return node;
  }
  appendChild(node) {
    if (node.parentNode) node.parentNode.removeChild(node);
    this.childNodes.push(node);
    node.parentNode = this;
    return node;
  }
  append(...nodes) { for (const node of nodes) this.appendChild(typeof node === 'string' ? new Text(node) : node); }
  remove() { if (this.parentNode) this.parentNode.removeChild(this); }
  replaceWith(node) {
    const parent = this.parentNode;
    if (!parent) return;
    if (node.parentNode) node.parentNode.removeChild(node);
    parent.childNodes[parent.childNodes.indexOf(this)] = node;
    node.parentNode = parent;
    this.parentNode = null;
  }
  focus() { this.ownerDocument.activeElement = this; }
  blur() {}
  addEventListener() {}
  removeEventListener() {}
  scrollIntoView() {}
  getBoundingClientRect() { return {left: 0, top: 0, right: 0, bottom: 0, width: 0, height: 0}; }
  get offsetWidth() { return 0; }
  get offsetHeight() { return 0; }
  get offsetParent() { return null; }
  descendants() {
    const all = [];
    const walk = element => { for (const child of element.children) { all.push(child); walk(child); } };
    walk(this);
    return all;
  }
  querySelectorAll(selector) { return this.descendants().filter(e => matches(e, selector, this)); }
  querySelector(selector) { return this.querySelectorAll(selector)[0] || null; }
  matches(selector) { return matches(this, selector, null); }
  closest(selector) {
    for (let e = this; e instanceof Element; e = e.parentNode) if (matches(e, selector, null)) return e;
    return null;
  }
}
for (const [property, attribute] of Object.entries(reflected)) {
  Object.defineProperty(Element.prototype, property, {
    get() { return this.getAttribute(attribute) || ''; },
    set(value) { this.setAttribute(attribute, value); },
  });
}
for (const [property, attribute] of Object.entries(reflectedNumbers)) {
  Object.defineProperty(Element.prototype, property, {
    get() { return Number(this.getAttribute(attribute) || 0); },
    set(value) { this.setAttribute(attribute, String(value)); },
  });
}
for (const [property, attribute] of Object.entries(reflectedFlags)) {
  Object.defineProperty(Element.prototype, property, {
    get() { return this.hasAttribute(attribute); },
    set(value) { if (value) this.setAttribute(attribute, ''); else this.removeAttribute(attribute); },
  });
}

// Selectors of the few kinds the backend asks: compounds of a tag, #id,
// .class and [attribute] or [attribute=value], joined by blanks or '>',
// optionally after :scope.
function parseCompound(text) {
  const parts = {tag: null, id: null, classes: [], attributes: []};
  const pattern = /^([a-z][a-z0-9-]*)|#([\w-]+)|\.([\w-]+)|\[([\w-]+)(?:=("[^"]*"|'[^']*'|[^\]]*))?\]/gy;
  let at = 0;
  while (at < text.length) {
    pattern.lastIndex = at;
    const m = pattern.exec(text);
    if (!m) throw new Error(`prerender: selector not understood: ${text}`);
    if (m[1]) parts.tag = m[1];
    else if (m[2]) parts.id = m[2];
    else if (m[3]) parts.classes.push(m[3]);
    else parts.attributes.push([m[4], m[5] === undefined ? null : m[5].replace(/^["']|["']$/g, '')]);
    at = pattern.lastIndex;
  }
  return parts;
}
function matchesCompound(element, parts) {
  if (parts.tag && element.localName !== parts.tag) return false;
  if (parts.id && element.getAttribute('id') !== parts.id) return false;
  for (const name of parts.classes) if (!element.classList.contains(name)) return false;
  for (const [name, value] of parts.attributes) {
    if (!element.hasAttribute(name)) return false;
    if (value !== null && element.getAttribute(name) !== value) return false;
  }
  return true;
}
function matches(element, selector, scope) {
  return selector.split(',').some(alternative => {
    const tokens = alternative.trim().replace(/\s*>\s*/g, ' > ').split(/\s+/);
    // Right to left: the last compound is the element itself.
    const test = (e, i) => {
      if (!matchesCompound(e, parseCompound(tokens[i]))) return false;
      if (i === 0) return true;
      if (tokens[i - 1] === '>') {
        const parent = e.parentNode;
        if (tokens[i - 2] === ':scope') return i - 2 === 0 && parent === scope;
        return parent instanceof Element && test(parent, i - 2);
      }
      for (let a = e.parentNode; a instanceof Element; a = a.parentNode) if (test(a, i - 1)) return true;
      return false;
    };
    return test(element, tokens.length - 1);
  });
}

class Document {
  constructor() {
    this.documentElement = new Element('html', this);
    this.head = new Element('head', this);
    this.body = new Element('body', this);
    this.documentElement.append(this.head, this.body);
    const main = new Element('main', this);
    main.id = 'application';
    this.body.appendChild(main);
    this.title = '';
    this.activeElement = this.body;
    this.currentScript = {src: 'http://localhost/' + path.basename(scriptFile)};
  }
  createElement(tag) { return new Element(tag, this); }
  createTextNode(text) { return new Text(text); }
  getElementById(id) { return this.documentElement.querySelector('#' + id); }
  querySelector(selector) { return this.documentElement.querySelector(selector); }
  querySelectorAll(selector) { return this.documentElement.querySelectorAll(selector); }
  hasFocus() { return false; }
  addEventListener() {}
  removeEventListener() {}
}

const document = new Document();
// What the backend asked matchMedia: the query under which its window reflows.
const mediaQueries = [];
const page = {
  document,
  navigator: {language: 'hu-HU', languages: ['hu-HU'], userAgent: 'prerender'},
  location: {href: document.currentScript.src, protocol: 'http:', host: 'localhost', pathname: '/'},
  matchMedia: query => {
    mediaQueries.push(query);
    return {media: query, matches: false, addEventListener() {}, removeEventListener() {}};
  },
  addEventListener() {},
  removeEventListener() {},
  setTimeout, clearTimeout, queueMicrotask, console, performance, TextDecoder, TextEncoder, WebAssembly,
  URL, encodeURIComponent, decodeURIComponent, Intl,
  Module: {
    // The module from the file, not fetched.
    'instantiateWasm': (imports, done) => {
      WebAssembly.instantiate(fs.readFileSync(wasmFile), imports)
        .then(result => done(result.instance, result.module))
        .catch(error => { console.error('prerender:', error); process.exit(1); });
      return {};
    },
    // The stylesheet as a program for a page of its own carries it.
    'alakzatFormsStyle': formsCss ? fs.readFileSync(formsCss, 'utf8') : undefined,
    'print': text => console.error(text),
    'printErr': text => console.error(text),
  },
};
page.window = page.self = page.top = page.globalThis = page;
vm.createContext(page);
vm.runInContext(fs.readFileSync(scriptFile, 'utf8'), page, {filename: scriptFile});

function escapeText(text) { return text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;'); }
function escapeAttribute(text) { return text.replace(/&/g, '&amp;').replace(/"/g, '&quot;'); }

// The selector that finds an element: its id, or its place under the
// nearest element with one.
function selectorOf(element) {
  if (element.getAttribute('id')) return '#' + element.getAttribute('id');
  const parent = element.parentNode;
  return `${selectorOf(parent)}>:nth-child(${parent.children.indexOf(element) + 1})`;
}

function serialise(node, rules) {
  if (node instanceof Text) return escapeText(node.data);
  const attributes = [...node.attributeMap];
  if (node.localName === 'input' && node.value !== '') attributes.push(['value', node.value]);
  if (node.localName === 'input' && node.spellcheck === false) attributes.push(['spellcheck', 'false']);
  const style = node.style.entries();
  if (style.length) rules.push(`${selectorOf(node)}{${style.map(([k, v]) => `${k}:${v}`).join(';')}}`);
  const open = `<${node.localName}${attributes.map(([k, v]) => v === '' ? ` ${k}` : ` ${k}="${escapeAttribute(v)}"`).join('')}>`;
  if (voidElements.has(node.localName)) return open;
  return open + node.childNodes.map(child => serialise(child, rules)).join('') + `</${node.localName}>`;
}

const started = Date.now();
(function waitForTheWindow() {
  const mount = document.getElementById('application');
  const windows = mount.children.filter(e => e.classList.contains('alakzat-window') && !e.hidden);
  if (windows.length === 0) {
    if (Date.now() - started > 20000) {
      console.error('prerender: no window was shown');
      process.exit(1);
    }
    setTimeout(waitForTheWindow, 10);
    return;
  }
  const rules = [];
  const root = document.documentElement.style.entries();
  if (root.length) rules.push(`:root{${root.map(([k, v]) => `${k}:${v}`).join(';')}}`);
  // The reflowing rules of forms.css (between its markers), for the
  // prerendered window under the backend's own query: a phone draws the
  // column before the program is ready to set its class.
  const formsStyle = page.Module['alakzatFormsStyle'] || '';
  const reflow = /\/\* reflow-begin \*\/([\s\S]*?)\/\* reflow-end \*\//.exec(formsStyle);
  if (reflow && mediaQueries.length)
    rules.push(`@media ${mediaQueries[mediaQueries.length - 1]}{` +
               reflow[1].replace(/\/\*[\s\S]*?\*\//g, '').replace(/\.alakzat-reflow\b/g, '[data-alakzat-prerendered]')
                 .replace(/\s+/g, ' ').trim() + '}');
  // The control the program gives the focus at start, which the page's
  // start-up script focuses at the first drawing.
  const focused = document.activeElement;
  if (focused && windows.some(window => window !== focused && window.contains(focused)))
    focused.setAttribute('data-alakzat-focus', '');
  let html = '';
  for (const window of windows) {
    window.setAttribute('data-alakzat-prerendered', '');
    window.setAttribute('inert', '');
    html += serialise(window, rules);
  }
  process.stdout.write(JSON.stringify({title: document.title, html: html, css: rules.join('\n')}) + '\n');
  process.exit(0);
})();
