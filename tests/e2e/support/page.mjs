// Scripts that run inside the page for the session helpers. Each is the body of a function
// called through WebDriver's execute-script, so it reads its inputs from `arguments`.

// Shared definitions, prepended to every script below: what a person sees, each element's role
// and accessible name as assistive technology would compute them (a careful subset of the
// rules: explicit role and ARIA labels first, then labels of form fields, then the text).
const COMMON = String.raw`
  const fold = (text) => String(text ?? '').replace(/\s+/g, ' ').trim();
  const displayed = (el) => {
    if (!el.isConnected || el.getClientRects().length === 0) return false;
    const style = getComputedStyle(el);
    return style.visibility !== 'hidden' && !el.closest('[aria-hidden="true"], [hidden], [inert]');
  };
  const IMPLICIT = {
    button: 'button', textarea: 'textbox', nav: 'navigation', main: 'main', dialog: 'dialog',
    h1: 'heading', h2: 'heading', h3: 'heading', h4: 'heading', h5: 'heading', h6: 'heading',
    ul: 'list', ol: 'list', li: 'listitem', table: 'table', tr: 'row', td: 'cell', th: 'columnheader',
    img: 'img', option: 'option', form: 'form', progress: 'progressbar', header: 'banner', footer: 'contentinfo',
    aside: 'complementary',
  };
  const INPUT = {
    checkbox: 'checkbox', radio: 'radio', button: 'button', submit: 'button', reset: 'button',
    range: 'slider', number: 'spinbutton', search: 'searchbox',
  };
  const roleOf = (el) => {
    const explicit = (el.getAttribute('role') || '').trim().split(/\s+/)[0];
    if (explicit) return explicit;
    const tag = el.localName;
    if (tag === 'a') return el.hasAttribute('href') ? 'link' : '';
    if (tag === 'input') return el.type === 'hidden' ? '' : INPUT[el.type] || 'textbox';
    if (tag === 'select') return el.multiple || el.size > 1 ? 'listbox' : 'combobox';
    if (tag === 'section') return el.hasAttribute('aria-label') || el.hasAttribute('aria-labelledby') ? 'region' : '';
    return IMPLICIT[tag] || '';
  };
  const textOf = (node) => {
    if (node.nodeType === Node.TEXT_NODE) return node.textContent;
    if (node.nodeType !== Node.ELEMENT_NODE) return '';
    if (node.getAttribute('aria-hidden') === 'true' || (node.getClientRects().length === 0 && node.localName !== 'br')) return '';
    const label = node.getAttribute('aria-label');
    if (label) return ' ' + label + ' ';
    if (node.localName === 'img') return ' ' + (node.getAttribute('alt') || '') + ' ';
    let text = '';
    for (const child of node.childNodes) text += textOf(child);
    const display = getComputedStyle(node).display;
    return display === 'inline' ? text : ' ' + text + ' ';
  };
  const nameOf = (el) => {
    const ids = el.getAttribute('aria-labelledby');
    if (ids) {
      const parts = ids.split(/\s+/).map((id) => document.getElementById(id)).filter(Boolean);
      if (parts.length) return fold(parts.map((p) => p.textContent).join(' '));
    }
    const label = el.getAttribute('aria-label');
    if (label && fold(label)) return fold(label);
    if (el.labels && el.labels.length) return fold([...el.labels].map((l) => textOf(l)).join(' '));
    const role = roleOf(el);
    const fromContent = ['button', 'link', 'heading', 'tab', 'menuitem', 'option', 'checkbox', 'radio',
      'cell', 'columnheader', 'listitem', 'switch', 'treeitem', 'row', 'tooltip'].includes(role);
    if (fromContent) {
      const text = fold(textOf(el));
      if (text) return text;
    }
    return fold(el.getAttribute('title') || el.getAttribute('placeholder') || '');
  };
  const matches = (value, want) => want.regexp ? new RegExp(want.regexp, want.flags).test(value) : value === want.text;
`;

/** arguments: role, name matcher or null, scope element or null → displayed elements. */
export const FIND_BY_ROLE = `${COMMON}
  const [role, want, scope] = arguments;
  const root = scope || document;
  return [...root.querySelectorAll('*')].filter(
    (el) => roleOf(el) === role && displayed(el) && (want === null || matches(nameOf(el), want)));`;

/** arguments: text matcher, scope element or null → the innermost displayed elements whose text matches. */
export const FIND_BY_TEXT = `${COMMON}
  const [want, scope] = arguments;
  const root = scope || document.body;
  const found = [...root.querySelectorAll('*')].filter((el) => displayed(el) && matches(fold(el.innerText), want));
  return found.filter((el) => !found.some((other) => other !== el && el.contains(other)));`;

/** arguments: element → { role, name, tag } of it. */
export const DESCRIBE = `${COMMON}
  const el = arguments[0];
  return el ? { role: roleOf(el), name: nameOf(el), tag: el.localName } : null;`;

/** arguments: done → { role, name, tag } of the focused element, or null. */
export const DESCRIBE_FOCUSED = `${COMMON}
  const el = document.activeElement;
  return el && el !== document.body ? { role: roleOf(el), name: nameOf(el), tag: el.localName } : null;`;

// An animation that never ends (a spinner) is not a transition to wait for.
const MOVING = String.raw`
  const moving = (target) => document.getAnimations().some((a) => {
    if (a.playState !== 'running') return false;
    const timing = a.effect && a.effect.getComputedTiming ? a.effect.getComputedTiming() : null;
    if (timing && timing.iterations === Infinity) return false;
    const t = a.effect && a.effect.target;
    return !target || (t && (t === target || t.contains(target) || target.contains(t)));
  });
`;

/**
 * Async; arguments: element, done → '' when a person could click it now, else why not.
 * The element must be displayed and enabled, stand still over two frames, and be what lies
 * under its own centre (no overlay, modal or notification over it, even a fading one).
 */
export const ACTIONABLE = `${COMMON}${MOVING}
  const [el, done] = arguments;
  const why = () => {
    if (!displayed(el)) return 'não está visível';
    if (el.disabled || el.getAttribute('aria-disabled') === 'true' || el.hasAttribute('data-disabled')) return 'está desactivado';
    if (el.closest('fieldset:disabled')) return 'está desactivado';
    if (moving(el)) return 'ainda está em transição';
    return '';
  };
  const first = el.isConnected ? el.getBoundingClientRect() : null;
  requestAnimationFrame(() => requestAnimationFrame(() => {
    if (!el.isConnected) return done('saiu da página');
    const reason = why();
    if (reason) return done(reason);
    const rect = el.getBoundingClientRect();
    if (!first || rect.x !== first.x || rect.y !== first.y || rect.width !== first.width || rect.height !== first.height) {
      return done('ainda se está a mexer');
    }
    if (rect.width === 0 || rect.height === 0) return done('não tem tamanho');
    // Bring it into view first when it is in a scrolled area, then look again next time.
    const inside = rect.top >= 0 && rect.left >= 0 && rect.bottom <= innerHeight && rect.right <= innerWidth;
    if (!inside) {
      el.scrollIntoView({ block: 'center', inline: 'center' });
      return done('estava fora da vista');
    }
    const hit = document.elementFromPoint(rect.x + rect.width / 2, rect.y + rect.height / 2);
    if (!hit) return done('não há nada no seu centro');
    const labelOf = hit.closest('label');
    if (el.contains(hit) || (labelOf && labelOf.control === el)) return done('');
    if (moving(hit)) return done('há algo em transição por cima');
    const desc = hit.localName + (hit.className && typeof hit.className === 'string' ? '.' + hit.className.split(/\s+/)[0] : '');
    return done('está tapado por ' + desc);
  }));`;

/**
 * Async; arguments: done. Resolves once the fonts are in, no finite animation or transition is
 * running and two frames have been painted since: what a screenshot should show.
 */
export const SETTLED = `${MOVING}
  const done = arguments[0];
  document.fonts.ready.then(() => requestAnimationFrame(() => requestAnimationFrame(() => done(!moving(null)))));`;

/** The text a person reads in the window, white space folded. */
export const BODY_TEXT = `return document.body ? document.body.innerText.replace(/\\s+/g, ' ') : '';`;

// Sends one host command through the page's own channel, as the interface's bridge does, and
// reports how the host answered: { ok: true, value } or { ok: false, error }.
// arguments: command name, argument record, and WebDriver's callback.
export const CALL_HOST = `
  const [command, args, done] = arguments;
  window.webkit.messageHandlers.quorvel.postMessage({ command, args }).then(
    (value) => done({ ok: true, value }),
    (error) => done({ ok: false, error: String(error && error.message !== undefined ? error.message : error) }),
  );`;
