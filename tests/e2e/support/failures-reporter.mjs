// A test reporter that keeps only the failed tests: their names, from the file down to the
// test, and their errors. run.sh prints this last, so a failing run ends with what failed.
import path from 'node:path';

export default async function* failures(source) {
  const lines = [];
  const ancestry = [];
  for await (const event of source) {
    if (event.type === 'test:start') {
      ancestry[event.data.nesting] = event.data.name;
      ancestry.length = event.data.nesting + 1;
    }
    if (event.type !== 'test:fail') continue;
    const { name, nesting, file, details } = event.data;
    const error = details?.error;
    // A suite fails when a test in it failed; its own line adds nothing then.
    if (error?.failureType === 'subtestsFailed') continue;
    const where = [file ? path.basename(file) : null, ...ancestry.slice(0, nesting), name].filter(Boolean);
    const cause = error?.cause ?? error;
    const text = cause?.stack ?? cause?.message ?? String(cause);
    lines.push(`✖ ${where.join(' › ')}\n${String(text).split('\n').slice(0, 12).map((l) => `    ${l}`).join('\n')}\n`);
  }
  yield lines.length === 0 ? '' : `Testes que falharam (${lines.length}):\n${lines.join('\n')}`;
}
