import { createTheme, type CSSVariablesResolver, type MantineColorsTuple } from '@mantine/core';

const brand: MantineColorsTuple = [
  '#fbf5ea',
  '#f3e6c4',
  '#e6cc93',
  '#d8b15f',
  '#c9a25e',
  '#a9813f',
  '#8a6531',
  '#6b3e1e',
  '#52301a',
  '#3d1c06',
];

export const BRAND = {
  lightest: brand[0],
  light: brand[1],
  fifth: brand[4],
  primary: brand[7],
  darkest: brand[9],
} as const;

// Filled badges, notifications and error texts use the darker half of these scales; the
// lighter half keeps its usual tints. White on the filled shade and the shades on the cream
// background both read at 4.5:1 or more.
const red: MantineColorsTuple = ['#fff5f5', '#ffe3e3', '#ffc9c9', '#ffa8a8', '#ff8787', '#ff6b6b', '#e03131', '#c92a2a', '#b02525', '#8f1d1d'];
const green: MantineColorsTuple = ['#ebfbee', '#d3f9d8', '#b2f2bb', '#8ce99a', '#69db7c', '#51cf66', '#2b8a3e', '#237032', '#1e6b30', '#185326'];
const orange: MantineColorsTuple = ['#fff4e6', '#ffe8cc', '#ffd8a8', '#ffc078', '#ffa94d', '#ff922b', '#d9480f', '#b8430b', '#a63e0b', '#8a3309'];

/** Dimmed text (descriptions, paths, the version) in a warm grey that reads on the cream. */
export const DIMMED_TEXT = '#6b5d4f';

export const cssVariablesResolver: CSSVariablesResolver = () => ({
  variables: {},
  light: { '--mantine-color-dimmed': DIMMED_TEXT, '--mantine-color-error': red[7] },
  dark: {},
});

export const theme = createTheme({
  colors: { brand, red, orange, green },
  primaryColor: 'brand',
  primaryShade: 7,
  fontFamily: 'Inter, Segoe UI, Arial, sans-serif',
  headings: { fontFamily: 'Georgia, "Times New Roman", serif' },
  defaultRadius: 'md',
  components: {
    // A failure's text is what the user must read; Mantine's own grey reads at 3.3:1.
    Notification: { styles: { description: { color: DIMMED_TEXT } } },
    InputWrapper: { defaultProps: { inputWrapperOrder: ['label', 'input', 'description', 'error'] } },
  },
});
