// resource 42
export default function printed() { return null; }
