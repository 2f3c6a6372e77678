import { describe, expect, it } from 'vitest';
import { bytesToBase64 } from './base64';

describe('Base64 of export bytes', () => {
  it('matches the standard encoding with padding, across slice boundaries', () => {
    expect(bytesToBase64(new Uint8Array([]))).toBe('');
    expect(bytesToBase64(new Uint8Array([0xff]))).toBe('/w==');
    const big = new Uint8Array(32768 * 3 + 7).map((_, i) => (i * 31 + 7) % 256);
    expect(bytesToBase64(big)).toBe(Buffer.from(big).toString('base64'));
  });

  it('converts a file far larger than one call may take', () => {
    const large = new Uint8Array(3_000_000).fill(0x41);
    expect(bytesToBase64(large).length).toBe(4_000_000);
  });
});
