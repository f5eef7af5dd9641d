// resource 48
export default function Helper() { return null; }
