// resource 40
export default function MaskedTextBoxValidation() { return null; }
