// resource 41
export default function openDialog() { return null; }
