// The line-based three-way merge of a note: the last text known to be on the server (the base),
// this device's text and the server's current one. Stretches changed on one side take that side;
// stretches changed differently on both become a marked block.

export interface MergeResult {
  merged: string;
  hasConflict: boolean;
}

const conflictBlock = (mine: readonly string[], theirs: readonly string[]) => [
  "<<<<<<< local",
  ...mine,
  "=======",
  ...theirs,
  ">>>>>>> remoto",
];

const sameLines = (a: readonly string[], b: readonly string[]) => a.length === b.length && a.every((line, i) => line === b[i]);

// For each line of `a`, the index of the line of `b` it is matched with in a longest common
// subsequence (-1 when unmatched). Memory grows with the notes' length, never with its square: the
// lines become numbers, those found on one side only are left out (nothing can match them), and
// what remains is matched by its common head and tail and split where a shortest edit script
// crosses its middle, each half again the same way.
function lcsMatches(a: readonly string[], b: readonly string[]): Int32Array {
  const ids = new Map<string, number>();
  const idOf = (line: string) => {
    let id = ids.get(line);
    if (id === undefined) ids.set(line, (id = ids.size));
    return id;
  };
  const aIds = a.map(idOf);
  const bIds = b.map(idOf);
  const onA = new Uint8Array(ids.size);
  const onB = new Uint8Array(ids.size);
  for (const id of aIds) onA[id] = 1;
  for (const id of bIds) onB[id] = 1;
  const aAt = aIds.flatMap((id, i) => (onB[id] ? [i] : []));
  const bAt = bIds.flatMap((id, j) => (onA[id] ? [j] : []));
  const A = Int32Array.from(aAt, (i) => aIds[i]);
  const B = Int32Array.from(bAt, (j) => bIds[j]);

  const matches = new Int32Array(a.length).fill(-1);
  const match = (x: number, y: number) => {
    matches[aAt[x]] = bAt[y];
  };
  const compare = (aLo: number, aHi: number, bLo: number, bHi: number): void => {
    while (aLo < aHi && bLo < bHi && A[aLo] === B[bLo]) match(aLo++, bLo++);
    while (aLo < aHi && bLo < bHi && A[aHi - 1] === B[bHi - 1]) match(--aHi, --bHi);
    if (aLo === aHi || bLo === bHi) return;
    const split = middleOfScript(A, aLo, aHi, B, bLo, bHi);
    if (split === null) return;
    compare(aLo, split[0], bLo, split[1]);
    compare(split[0], aHi, split[1], bHi);
  };
  compare(0, A.length, 0, B.length);
  return matches;
}

// A point where a shortest edit script of A[aLo, aHi) into B[bLo, bHi) crosses its middle, found by
// walking it from both ends at once (Myers' middle snake); null when the two have nothing in common.
// Both ranges are non-empty and differ in their first and in their last element, so the point lies
// strictly inside and each side of it is smaller than the whole.
function middleOfScript(A: Int32Array, aLo: number, aHi: number, B: Int32Array, bLo: number, bHi: number): [number, number] | null {
  const n = aHi - aLo;
  const m = bHi - bLo;
  const maxD = Math.ceil((n + m) / 2);
  const offset = maxD;
  const size = 2 * maxD;
  // The furthest x reached on each diagonal k = x − y, from the start (forward) and from the end.
  const forward = new Int32Array(size).fill(-1);
  const backward = new Int32Array(size).fill(-1);
  forward[offset + 1] = 0;
  backward[offset + 1] = 0;
  const delta = n - m;
  // With an odd difference the two walks meet on a forward step, else on a backward one.
  const meetForward = (delta & 1) !== 0;
  let k1start = 0;
  let k1end = 0;
  let k2start = 0;
  let k2end = 0;
  for (let d = 0; d < maxD; d++) {
    for (let k1 = -d + k1start; k1 <= d - k1end; k1 += 2) {
      const at = offset + k1;
      let x1 = k1 === -d || (k1 !== d && forward[at - 1] < forward[at + 1]) ? forward[at + 1] : forward[at - 1] + 1;
      let y1 = x1 - k1;
      while (x1 < n && y1 < m && A[aLo + x1] === B[bLo + y1]) {
        x1++;
        y1++;
      }
      forward[at] = x1;
      if (x1 > n) k1end += 2;
      else if (y1 > m) k1start += 2;
      else if (meetForward) {
        const other = offset + delta - k1;
        if (other >= 0 && other < size && backward[other] !== -1 && x1 >= n - backward[other]) return [aLo + x1, bLo + y1];
      }
    }
    for (let k2 = -d + k2start; k2 <= d - k2end; k2 += 2) {
      const at = offset + k2;
      let x2 = k2 === -d || (k2 !== d && backward[at - 1] < backward[at + 1]) ? backward[at + 1] : backward[at - 1] + 1;
      let y2 = x2 - k2;
      while (x2 < n && y2 < m && A[aHi - 1 - x2] === B[bHi - 1 - y2]) {
        x2++;
        y2++;
      }
      backward[at] = x2;
      if (x2 > n) k2end += 2;
      else if (y2 > m) k2start += 2;
      else if (!meetForward) {
        const other = offset + delta - k2;
        if (other >= 0 && other < size && forward[other] !== -1) {
          const x1 = forward[other];
          if (x1 >= n - x2) return [aLo + x1, bLo + x1 - (other - offset)];
        }
      }
    }
  }
  return null;
}

export function threeWayMerge(base: string | null, mine: string, theirs: string): MergeResult {
  if (mine === theirs) return { merged: mine, hasConflict: false };
  if (base === null) return { merged: conflictBlock(mine.split("\n"), theirs.split("\n")).join("\n"), hasConflict: true };
  if (base === mine) return { merged: theirs, hasConflict: false };
  if (base === theirs) return { merged: mine, hasConflict: false };

  const baseLines = base.split("\n");
  const mineLines = mine.split("\n");
  const theirLines = theirs.split("\n");
  const inMine = lcsMatches(baseLines, mineLines);
  const inTheirs = lcsMatches(baseLines, theirLines);

  // Base lines kept on both sides, framed by a start and an end anchor.
  const anchors: [number, number, number][] = [[-1, -1, -1]];
  baseLines.forEach((_, b) => {
    if (inMine[b] >= 0 && inTheirs[b] >= 0) anchors.push([b, inMine[b], inTheirs[b]]);
  });
  anchors.push([baseLines.length, mineLines.length, theirLines.length]);

  const out: string[] = [];
  let hasConflict = false;
  for (let k = 1; k < anchors.length; k++) {
    const [b0, m0, t0] = anchors[k - 1];
    const [b1, m1, t1] = anchors[k];
    const baseStretch = baseLines.slice(b0 + 1, b1);
    const mineStretch = mineLines.slice(m0 + 1, m1);
    const theirStretch = theirLines.slice(t0 + 1, t1);
    const mineChanged = !sameLines(mineStretch, baseStretch);
    const theirsChanged = !sameLines(theirStretch, baseStretch);
    if (!mineChanged && !theirsChanged) out.push(...baseStretch);
    else if (!theirsChanged || sameLines(mineStretch, theirStretch)) out.push(...mineStretch);
    else if (!mineChanged) out.push(...theirStretch);
    else {
      out.push(...conflictBlock(mineStretch, theirStretch));
      hasConflict = true;
    }
    if (b1 < baseLines.length) out.push(baseLines[b1]);
  }
  return { merged: out.join("\n"), hasConflict };
}
