// resource 37
export default function scroll() { return null; }
