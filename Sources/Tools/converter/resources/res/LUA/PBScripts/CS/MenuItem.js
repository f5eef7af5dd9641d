// resource 44
export default function MenuItem() { return null; }
