// resource 45
export default function ComboBox() { return null; }
