// resource 47
export default function Loading() { return null; }
