// A solver result that the school file could not hold, in the real window: the application
// runs beside a stand-in solver that reports an absurd count of solutions, waits for "Parar"
// and then answers with a block three periods long. The page shows the count cut to what a
// whole number can be, refuses the result with its reason, and the school stays as it was.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';
import { fileURLToPath } from 'node:url';
import { byRole, env, openApp } from './support/index.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const folder = path.join(env.work, 'resultado');
const binary = path.join(folder, 'bin', 'quorvel');
const schoolPath = path.join(folder, 'escola-primaria.horario');

// Reports progress, waits for the stop file (at most a minute), then writes its result.
const STAND_IN_SOLVER = `#!/bin/sh
while [ $# -gt 0 ]; do
  case "$1" in
    --output) output=$2; shift 2 ;;
    --stop-file) stop=$2; shift 2 ;;
    *) shift ;;
  esac
done
echo '{"phase":"cpsat","solutions":1e300}' >&2
tries=0
while [ ! -e "$stop" ] && [ $tries -lt 600 ]; do sleep 0.1; tries=$((tries + 1)); done
cat >"$output" <<'RESULT'
{"status":"complete","stats":{"engine":"cpsat","seconds":2,"stopped_by_user":true},
 "placements":[{"lesson":"l1","day":0,"period":0,"length":3,"fixed":false,"room":true}],"unplaced":[]}
RESULT
`;

let app;
let original;

describe('um resultado que o ficheiro da escola não guardaria', () => {
  before(async () => {
    fs.mkdirSync(path.dirname(binary), { recursive: true });
    fs.copyFileSync(env.app, binary);
    fs.chmodSync(binary, 0o755);
    fs.writeFileSync(path.join(path.dirname(binary), 'quorvel-solver'), STAND_IN_SOLVER, { mode: 0o755 });
    // The fixture school without its timetable, so that generating asks no question.
    const school = JSON.parse(fs.readFileSync(path.join(here, 'fixtures', 'escola-primaria.horario'), 'utf8'));
    school.timetable = null;
    original = JSON.stringify(school, null, 1);
    fs.writeFileSync(schoolPath, original);
    app = await openApp({ binary });
  });

  after(async () => {
    await app?.quit();
  });

  it('mostra o progresso dentro dos limites, recusa o resultado e não muda a escola', async () => {
    await app.driver.executeScript('localStorage.setItem("quorvel.recentes", JSON.stringify(arguments[0]));', [
      schoolPath,
    ]);
    await app.driver.navigate().refresh();
    await app.click(byRole('button', `${path.basename(schoolPath)} ${schoolPath}`));
    const navigation = await app.find(byRole('navigation', 'Navegação'));
    await app.click(byRole('button', /^Horário/, { within: navigation }));
    await app.waitForText('Ainda não há horário. Clique em "Gerar horário".');

    await app.click(byRole('button', 'Gerar horário'));
    await app.waitForText('A optimizar (CP-SAT) — 9007199254740991 solução(ões) encontradas');
    await app.click(byRole('button', 'Parar'));

    await app.waitForText(
      'O resultado do motor de cálculo tem dados inválidos (placements.0.length: Too big: expected number to be <=2).',
    );
    await app.screenshot('resultado-recusado');
    await app.waitForText('Ainda não há horário. Clique em "Gerar horário".');
    assert.equal(await (await app.find(byRole('button', 'Anular'))).isEnabled(), false, 'a recusa deixou um passo');
    assert.doesNotMatch(await app.text(), /alterações por gravar/);
    assert.equal(fs.readFileSync(schoolPath, 'utf8'), original);
  });
});
