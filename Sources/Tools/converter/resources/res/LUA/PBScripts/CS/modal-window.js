// resource 39
export default function modal_window() { return null; }
