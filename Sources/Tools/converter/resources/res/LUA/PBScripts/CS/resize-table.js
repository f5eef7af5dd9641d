// resource 43
export default function resize_table() { return null; }
