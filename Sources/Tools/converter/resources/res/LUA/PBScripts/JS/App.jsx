// resource 24
export default function App() { return null; }
