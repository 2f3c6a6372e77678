import { describe, expect, it } from 'vitest';
import { darkenColor, lightenColor, parseHexColor, schoolColor } from './colors';

describe('school colours', () => {
  it.each([
    ['#abc', { r: 0xaa, g: 0xbb, b: 0xcc }],
    ['  4A2511 ', { r: 0x4a, g: 0x25, b: 0x11 }],
    ['#4a2511', { r: 0x4a, g: 0x25, b: 0x11 }],
    ['', null],
    [null, null],
    ['#abcd', null],
    ['##abc', null],
    ['#ggg', null],
    ['rgb(1,2,3)', null],
  ])('reads %j', (text, rgb) => {
    expect(parseHexColor(text)).toEqual(rgb);
  });

  it('lightens and darkens with rounding halves upwards', () => {
    expect(lightenColor('#4a2511', 0.88)).toBe('#e9e5e2');
    expect(lightenColor('#444444', 0.88)).toBe('#e9e9e9');
    expect(lightenColor('#4a2511', 0.85)).toBe('#e4dedb');
    expect(lightenColor('#444444', 0.85)).toBe('#e3e3e3');
    expect(lightenColor('#000000')).toBe('#cccccc');
    expect(darkenColor('#ffffff')).toBe('#bfbfbf'); // 191.25
    expect(darkenColor('#010101', 0.5)).toBe('#010101'); // 0.5 rounds up
    expect(darkenColor('#ABC', 0)).toBe('#aabbcc');
    expect(lightenColor('nope')).toBeNull();
    expect(darkenColor(undefined)).toBeNull();
  });

  it('falls back to the default when the school colour is not one', () => {
    expect(schoolColor('#abc', '#4a2511')).toBe('#aabbcc');
    expect(schoolColor('castanho', '#4a2511')).toBe('#4a2511');
  });
});
