import { describe, expect, it } from 'vitest';
import { creditLine, DEVELOPER_URL, PRODUCT_VERSION } from './product';

describe('product facts', () => {
  it('builds the credit line of the exports from the configuration', () => {
    expect(creditLine()).toBe('Quorvel · Equipa Quorvel · quorvel.mz');
  });

  it('reads the version and site from the configuration file', () => {
    expect(PRODUCT_VERSION).toBe('0.1.0');
    expect(DEVELOPER_URL).toBe('https://quorvel.mz');
  });
});
