// The checks a relative path passes before anything is written under the chosen folder, and the
// conflict name a file gets when its name is taken. Windows rules apply everywhere: the folder may
// be synchronised to a Windows machine later.

export class UnsafeRelativePathError extends Error {
  constructor(message: string) {
    super(message);
    this.name = "UnsafeRelativePathError";
  }
}

const RESERVED_NAMES = new Set(["CON", "PRN", "AUX", "NUL", ...[1, 2, 3, 4, 5, 6, 7, 8, 9].flatMap((n) => [`COM${n}`, `LPT${n}`])]);
const FORBIDDEN = /[<>:"|?*\u0000-\u001f]/;
const TRAILING_DOT_OR_BLANK = /[. ]$/;

// The segments of a safe relative path; throws UnsafeRelativePathError with the first rule broken.
export function checkRelativePath(path: string): string[] {
  if (path === "") throw new UnsafeRelativePathError("Caminho vazio.");
  if (path.includes("\\")) throw new UnsafeRelativePathError('Caminho usa "\\" como separador.');
  if (path.startsWith("/")) throw new UnsafeRelativePathError("Caminho absoluto não é permitido.");
  if (/^[A-Za-z]:/.test(path)) throw new UnsafeRelativePathError("Caminho absoluto (unidade) não é permitido.");
  const segments = path.split("/");
  for (const segment of segments) {
    if (segment === "") throw new UnsafeRelativePathError("Segmento de caminho vazio.");
    if (segment === "." || segment === "..") throw new UnsafeRelativePathError(`Segmento de caminho proibido: "${segment}".`);
    if (FORBIDDEN.test(segment)) throw new UnsafeRelativePathError("Caminho contém caractere inválido para nome de arquivo.");
    if (TRAILING_DOT_OR_BLANK.test(segment)) {
      throw new UnsafeRelativePathError(`Segmento termina em ponto ou espaço (o Windows os remove, tornando o nome ambíguo): "${segment}".`);
    }
    if (RESERVED_NAMES.has(segment.split(".")[0].toUpperCase())) throw new UnsafeRelativePathError(`Nome de dispositivo reservado do Windows: "${segment}".`);
  }
  return segments;
}

const two = (n: number) => String(n).padStart(2, "0");

// The local calendar date as YYYY-MM-DD.
export const localDate = (time: Date) => `${time.getFullYear()}-${two(time.getMonth() + 1)}-${two(time.getDate())}`;

// "-conflito-<date>" before the last dot (at the end when the only dot starts the name or there is
// none); from the second attempt on "-2", "-3", … follow the date, so no earlier file is replaced.
export function conflictName(name: string, time: Date, attempt = 1): string {
  const suffix = `-conflito-${localDate(time)}${attempt > 1 ? `-${attempt}` : ""}`;
  const dot = name.lastIndexOf(".");
  return dot <= 0 ? name + suffix : name.slice(0, dot) + suffix + name.slice(dot);
}
