// Standard Base64 of a file's bytes for save_export, built in slices so that a large PDF
// never meets the engine's limit on the arguments of one call.
const SLICE = 32768;

export function bytesToBase64(bytes: Uint8Array): string {
  const parts: string[] = [];
  for (let at = 0; at < bytes.length; at += SLICE) {
    parts.push(String.fromCharCode.apply(null, bytes.subarray(at, at + SLICE) as unknown as number[]));
  }
  return btoa(parts.join(''));
}
