// resource 38
export default function max_min_window() { return null; }
