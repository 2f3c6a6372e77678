// The writers of the print page, loaded on the first preview or export only: they carry the
// PDF and spreadsheet libraries and the PDF viewer, far larger than the rest of the interface.
export { makePdf } from './pdf';
export { makeXlsx } from './xlsx';
export { openPreview, warmPreview, type PreviewDocument } from './preview';
