// Standard Base64 of a file's bytes. The binary text is built 32,768 bytes at a time (a larger
// spread into String.fromCharCode overflows the call stack) and encoded once at the end: encoding
// each chunk apart would put padding in the middle, since 32,768 is not a multiple of 3.
export const BASE64_CHUNK_BYTES = 32_768;

export function bytesToBase64(bytes: Uint8Array): string {
  const parts: string[] = [];
  for (let start = 0; start < bytes.length; start += BASE64_CHUNK_BYTES) {
    parts.push(String.fromCharCode(...bytes.subarray(start, start + BASE64_CHUNK_BYTES)));
  }
  return btoa(parts.join(""));
}

export async function blobToBase64(blob: Blob): Promise<string> {
  return bytesToBase64(new Uint8Array(await blob.arrayBuffer()));
}
