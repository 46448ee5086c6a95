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
// subsequence (-1 when unmatched). The table holds the lengths for every pair of suffixes.
function lcsMatches(a: readonly string[], b: readonly string[]): Int32Array {
  const width = b.length + 1;
  const table = new Uint32Array((a.length + 1) * width);
  for (let i = a.length - 1; i >= 0; i--) {
    for (let j = b.length - 1; j >= 0; j--) {
      const skipA = table[(i + 1) * width + j];
      const skipB = table[i * width + j + 1];
      table[i * width + j] = a[i] === b[j] ? table[(i + 1) * width + j + 1] + 1 : Math.max(skipA, skipB);
    }
  }
  const matches = new Int32Array(a.length).fill(-1);
  let i = 0;
  let j = 0;
  while (i < a.length && j < b.length) {
    if (a[i] === b[j]) {
      matches[i] = j;
      i++;
      j++;
    } else if (table[(i + 1) * width + j] >= table[i * width + j + 1]) {
      i++;
    } else {
      j++;
    }
  }
  return matches;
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
