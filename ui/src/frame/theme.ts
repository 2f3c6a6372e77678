import { createTheme, type MantineColorsTuple } from '@mantine/core';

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

export const theme = createTheme({
  colors: { brand },
  primaryColor: 'brand',
  primaryShade: 7,
  fontFamily: 'Inter, Segoe UI, Arial, sans-serif',
  headings: { fontFamily: 'Georgia, "Times New Roman", serif' },
  defaultRadius: 'md',
  components: {
    InputWrapper: { defaultProps: { inputWrapperOrder: ['label', 'input', 'description', 'error'] } },
  },
});
