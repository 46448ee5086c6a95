// The local search index of the vault's notes: terms to the refs that hold them, and each ref's
// path. It is kept only on this device, encrypted; the server never sees a term.

export interface SearchIndex {
  termos: Record<string, string[]>;
  documentos: Record<string, { path: string }>;
}

export interface SearchHit {
  ref: string;
  path: string;
}

export const emptySearchIndex = (): SearchIndex => ({ termos: {}, documentos: {} });

const MIN_TERM_LENGTH = 3;

// Accents and case are ignored; pieces shorter than three characters are no terms.
export function searchTerms(text: string): string[] {
  return text
    .normalize("NFD")
    .replace(/[\u0300-\u036f]/g, "")
    .toLowerCase()
    .split(/[^a-z0-9]+/)
    .filter((piece) => piece.length >= MIN_TERM_LENGTH);
}

const isRecord = (value: unknown): value is Record<string, unknown> => typeof value === "object" && value !== null && !Array.isArray(value);

// A parsed value without both maps is the empty index.
export function readSearchIndex(value: unknown): SearchIndex {
  if (!isRecord(value) || !isRecord(value.termos) || !isRecord(value.documentos)) return emptySearchIndex();
  const termos: SearchIndex["termos"] = {};
  for (const [term, refs] of Object.entries(value.termos)) {
    if (Array.isArray(refs)) termos[term] = refs.filter((ref): ref is string => typeof ref === "string");
  }
  const documentos: SearchIndex["documentos"] = {};
  for (const [ref, doc] of Object.entries(value.documentos)) {
    documentos[ref] = { path: isRecord(doc) && typeof doc.path === "string" ? doc.path : "" };
  }
  return { termos, documentos };
}

// A new index where the ref holds exactly the terms of its path and text.
export function addSearchDocument(index: SearchIndex, ref: string, path: string, text: string): SearchIndex {
  const termos: SearchIndex["termos"] = {};
  for (const [term, refs] of Object.entries(index.termos)) {
    const kept = refs.filter((r) => r !== ref);
    if (kept.length > 0) termos[term] = kept;
  }
  for (const term of new Set(searchTerms(`${path}\n${text}`))) {
    // Own keys only: a note may well hold the word "constructor".
    termos[term] = [...(Object.hasOwn(termos, term) ? termos[term] : []), ref];
  }
  return { termos, documentos: { ...index.documentos, [ref]: { path } } };
}

// Every query term matches as a prefix of an index term; a ref must match all of them.
export function searchIndex(index: SearchIndex, query: string): SearchHit[] {
  const terms = searchTerms(query);
  if (terms.length === 0) return [];
  const indexTerms = Object.keys(index.termos);
  let found: Set<string> | null = null;
  for (const term of terms) {
    const refs = new Set<string>();
    for (const candidate of indexTerms) {
      if (candidate.startsWith(term)) for (const ref of index.termos[candidate]) refs.add(ref);
    }
    const narrowed: Set<string> = found === null ? refs : new Set([...found].filter((ref) => refs.has(ref)));
    if (narrowed.size === 0) return [];
    found = narrowed;
  }
  return [...(found ?? [])]
    .map((ref) => ({ ref, path: Object.hasOwn(index.documentos, ref) ? index.documentos[ref].path : "" }))
    .sort((a, b) => a.path.localeCompare(b.path, "pt-BR"));
}
