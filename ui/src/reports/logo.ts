// The school's logo as the writers can embed it: PNG and JPEG data URLs as they are, any other
// picture (a WebP logo, say) redrawn as PNG once per document.

const EMBEDDABLE = /^data:image\/(png|jpe?g);base64,/i;

export function isEmbeddableLogo(logo: string | null): logo is string {
  return logo !== null && EMBEDDABLE.test(logo);
}

/** Decodes a picture in the page and writes it again as PNG at its natural size. */
async function redrawAsPng(dataUrl: string): Promise<string | null> {
  if (typeof Image === 'undefined' || typeof document === 'undefined') return null;
  const image = new Image();
  image.src = dataUrl;
  try {
    await image.decode();
  } catch {
    return null;
  }
  const canvas = document.createElement('canvas');
  canvas.width = image.naturalWidth;
  canvas.height = image.naturalHeight;
  const context = canvas.getContext('2d');
  if (!context || canvas.width === 0 || canvas.height === 0) return null;
  context.drawImage(image, 0, 0);
  const png = canvas.toDataURL('image/png');
  return isEmbeddableLogo(png) ? png : null;
}

/** The logo to embed, or none when there is none or it cannot be decoded. */
export async function prepareLogo(logo: string | null): Promise<string | null> {
  if (logo === null || logo === '') return null;
  if (isEmbeddableLogo(logo)) return logo;
  return redrawAsPng(logo);
}
