// The product's fixed facts, read from the one configuration file the host uses as well.
import product from '../../config/product.json';

export const PRODUCT_NAME: string = product.productName;
export const PRODUCT_VERSION: string = product.version;
export const WINDOW_TITLE: string = product.windowTitle;
export const DEVELOPER_NAME: string = product.developerName;
export const DEVELOPER_URL: string = product.developerUrl;
export const DEVELOPER_LABEL: string = product.developerLabel;

/** The credit printed in the footers of PDF and spreadsheet exports. */
export function creditLine(): string {
  return `${PRODUCT_NAME} · ${DEVELOPER_NAME} · ${DEVELOPER_LABEL}`;
}
