// The pieces every data screen (and the timetable and print pages) is built from.
export { PageHeader, ScreenBody, type PageHeaderProps } from './PageHeader';
export { ScrollFrame, type ScrollFrameProps } from './ScrollFrame';
export { frameHeight } from './frameHeight';
export { DataTable, Muted, type ColumnHead, type DataTableProps } from './DataTable';
export { TextField, type TextFieldProps } from './TextField';
export { WholeNumberField, type WholeNumberFieldProps } from './WholeNumberField';
export { ColourField, type ColourFieldProps } from './ColourField';
export { Picker, type PickerOption, type PickerProps } from './Picker';
export { BinButton, type BinButtonProps } from './BinButton';
export { Panel } from './Panel';
export { required, matchesSearch, searchKey, wholeOutcome, readWholeEntry } from './entries';
export { useApply, useAsk, useDerived, useSchool, REFUSED_TITLE } from './useScreen';
export { useDraft } from './useDraft';
export { PlainInput, type PlainInputProps } from './PlainInput';
export { PlainCheckbox, type PlainCheckboxProps } from './PlainCheckbox';
