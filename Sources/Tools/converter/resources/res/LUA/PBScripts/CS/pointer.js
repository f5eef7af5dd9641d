// resource 49
export default function pointer() { return null; }
