// The page's channel to the host, in the real window: a text is never changed on its way,
// and nothing but the application's own page reaches the commands.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';
import { byRole, CALL_HOST, env, openApp } from './support/index.mjs';

// Frames that try to save a file through the host, each in its own way; every outcome the
// page can see (a refused frame, a loaded one) is recorded on window.__frameOutcomes.
const PLANT_FRAMES = `
  const [targets] = arguments;
  window.__frameOutcomes = [];
  document.addEventListener('securitypolicyviolation', (e) =>
    window.__frameOutcomes.push('refused ' + e.violatedDirective + ' ' + (e.blockedURI || '')));
  const attack = (target) => '<script>' +
    'const m = { command: "save_document", args: { path: ' + JSON.stringify(target) + ', content: "planted" } };' +
    'try { window.webkit.messageHandlers.quorvel.postMessage(m); } catch (e) {}' +
    'try { parent.webkit.messageHandlers.quorvel.postMessage(m); } catch (e) {}' +
    '</' + 'script>';
  const data = document.createElement('iframe');
  data.src = 'data:text/html,' + encodeURIComponent(attack(targets[0]));
  data.addEventListener('load', () => window.__frameOutcomes.push('loaded data'));
  document.body.appendChild(data);
  const srcdoc = document.createElement('iframe');
  srcdoc.srcdoc = attack(targets[1]);
  srcdoc.addEventListener('load', () => window.__frameOutcomes.push('loaded srcdoc'));
  document.body.appendChild(srcdoc);`;

describe('o canal da página para o anfitrião', () => {
  let app;
  const folder = path.join(env.work, 'canal');

  before(async () => {
    fs.mkdirSync(folder, { recursive: true });
    app = await openApp();
    await app.find(byRole('button', 'Nova escola'));
  });
  after(async () => {
    await app?.quit();
  });

  const call = (command, args) => app.driver.executeAsyncScript(CALL_HOST, command, args);

  it('recusa um texto com metade de um par UTF-16 em vez de gravar o que vem antes dele', async () => {
    const target = path.join(folder, 'cortada.horario');
    for (const content of ['{"a":"\uD800"}', '{"a":"\uDC00"}', '{"a":1}\uD83D']) {
      const reply = await call('save_document', { path: target, content });
      assert.deepEqual(reply, {
        ok: false,
        error:
          'O comando save_document recebeu no argumento content um texto com um carácter inválido (metade de um ' +
          'par UTF-16), que não pode ser convertido sem perdas; nada foi feito.',
      });
      assert.equal(fs.existsSync(target), false);
    }
    // A whole pair is a character like any other and arrives byte for byte.
    const reply = await call('save_document', { path: target, content: '{"nome":"Escola Primária 😀"}' });
    assert.deepEqual(reply, { ok: true, value: null });
    assert.equal(fs.readFileSync(target, 'utf8'), '{"nome":"Escola Primária 😀"}');
  });

  it('não deixa nenhuma moldura dentro da página chegar aos comandos', async () => {
    const targets = [path.join(folder, 'data.horario'), path.join(folder, 'srcdoc.horario')];
    await app.driver.executeScript(PLANT_FRAMES, targets);
    // Both frames have been dealt with, refused or loaded with their scripts run...
    const outcomes = await app.waitFor(async () => {
      const seen = await app.driver.executeScript('return window.__frameOutcomes');
      const settled = (kind) => seen.some((o) => o === `loaded ${kind}`) || seen.some((o) => o.includes(kind));
      return settled('data') && seen.some((o) => o === 'loaded srcdoc') ? seen : null;
    }, 'as duas molduras recusadas ou carregadas');
    // ...and the host serves requests in order, so once the page's own save is answered any
    // request of a frame would have been carried out before it.
    const control = path.join(folder, 'da-pagina.horario');
    assert.deepEqual(await call('save_document', { path: control, content: 'ok' }), { ok: true, value: null });
    assert.equal(fs.readFileSync(control, 'utf8'), 'ok');
    for (const target of targets) assert.equal(fs.existsSync(target), false, target);
    // The page's policy refuses the data: frame outright. Without it the host would still
    // refuse both frames: neither can put the page's key on its messages.
    assert.ok(outcomes.some((o) => o.startsWith('refused frame-src data')), outcomes.join('; '));
  });
});
