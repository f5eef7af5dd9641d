// resource 46
export default function functionTextBox() { return null; }
