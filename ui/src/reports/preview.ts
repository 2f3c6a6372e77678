// The print preview's PDF viewer: pdf.js drawing pages of the bytes makePdf wrote into canvases.
// Its worker travels inside this module as text and starts from a blob address, so the
// preview needs no file of its own from the host.
import { getDocument, GlobalWorkerOptions, type PDFDocumentProxy } from 'pdfjs-dist';
import workerSource from 'pdfjs-dist/build/pdf.worker.min.mjs?raw';

let workerUrl: string | null = null;

/**
 * Starts the viewer's worker, once; the print page calls it before writing the PDF so that the
 * worker reads its megabyte of code while the PDF is being made.
 */
export function warmPreview(): void {
  if (workerUrl !== null) return;
  workerUrl = URL.createObjectURL(new Blob([workerSource], { type: 'text/javascript' }));
  GlobalWorkerOptions.workerSrc = workerUrl;
  try {
    GlobalWorkerOptions.workerPort = new Worker(workerUrl, { type: 'module' });
  } catch {
    // pdf.js then starts its own from workerSrc.
  }
}

export interface PreviewDocument {
  readonly pageCount: number;
  /** Draws page n (from 1) into the canvas at the given CSS width. */
  drawPage(n: number, canvas: HTMLCanvasElement, cssWidth: number): Promise<void>;
  /** Frees the document and its worker's copy of the bytes. */
  close(): Promise<void>;
}

export async function openPreview(bytes: Uint8Array): Promise<PreviewDocument> {
  warmPreview();
  // pdf.js takes the buffer over; keep the caller's copy intact.
  const task = getDocument({ data: bytes.slice() });
  const pdf: PDFDocumentProxy = await task.promise;
  return {
    pageCount: pdf.numPages,
    async drawPage(n, canvas, cssWidth) {
      const page = await pdf.getPage(n);
      const base = page.getViewport({ scale: 1 });
      const ratio = window.devicePixelRatio || 1;
      const viewport = page.getViewport({ scale: (cssWidth / base.width) * ratio });
      canvas.width = Math.floor(viewport.width);
      canvas.height = Math.floor(viewport.height);
      canvas.style.width = `${cssWidth}px`;
      canvas.style.height = `${Math.floor(viewport.height / ratio)}px`;
      await page.render({ canvas, viewport }).promise;
      page.cleanup();
    },
    async close() {
      await task.destroy();
    },
  };
}
