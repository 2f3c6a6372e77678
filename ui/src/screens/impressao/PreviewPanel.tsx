// The embedded PDF viewer of the print page: every page of the preview drawn by pdf.js, one
// under the other, in a frame the user scrolls page by page.
import { Group, Text } from '@mantine/core';
import { useEffect, useRef, useState } from 'react';
import type { PreviewDocument } from '../../reports/preview';

export function PreviewPanel({ preview, onFirstPage }: { preview: PreviewDocument; onFirstPage?: () => void }) {
  const frame = useRef<HTMLDivElement | null>(null);
  const canvases = useRef<(HTMLCanvasElement | null)[]>([]);
  const [drawn, setDrawn] = useState(0);

  useEffect(() => {
    let cancelled = false;
    setDrawn(0);
    const width = Math.max(200, (frame.current?.clientWidth ?? 800) - 32);
    void (async () => {
      for (let n = 1; n <= preview.pageCount && !cancelled; n++) {
        const canvas = canvases.current[n - 1];
        if (!canvas) continue;
        try {
          await preview.drawPage(n, canvas, width);
        } catch {
          // A closed document stops the drawing; nothing to show then.
          return;
        }
        if (cancelled) return;
        setDrawn(n);
        if (n === 1) onFirstPage?.();
      }
    })();
    return () => {
      cancelled = true;
    };
    // Drawing starts again only for another document.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [preview]);

  const pages = Array.from({ length: preview.pageCount }, (_, i) => i);
  return (
    <section role="region" aria-label="Pré-visualização">
      <Group justify="space-between" mb={4}>
        <Text size="sm" fw={600}>
          Pré-visualização
        </Text>
        <Text size="sm" c="dimmed">
          {preview.pageCount === 1 ? '1 página' : `${preview.pageCount} páginas`}
        </Text>
      </Group>
      <div
        ref={frame}
        tabIndex={0}
        aria-busy={drawn < preview.pageCount}
        data-pages-drawn={drawn}
        style={{
          width: '100%',
          height: '78vh',
          overflowY: 'auto',
          border: '1px solid #ddd',
          borderRadius: 6,
          background: '#f1f3f5',
          padding: 16,
          scrollSnapType: 'y proximity',
        }}
      >
        {pages.map((i) => (
          <div key={i} style={{ scrollSnapAlign: 'start', marginBottom: 16 }}>
            <canvas
              ref={(node) => {
                canvases.current[i] = node;
              }}
              role="img"
              aria-label={`Página ${i + 1} de ${preview.pageCount}`}
              style={{ display: 'block', margin: '0 auto', background: 'white', boxShadow: '0 1px 4px rgba(0,0,0,0.2)' }}
            />
          </div>
        ))}
      </div>
    </section>
  );
}
