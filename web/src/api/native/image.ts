// Images the shell holds as native resources, handed across the bridge by handle: what a window's
// icon is given as. Loaded with the window module, and only when an image is handed over.
import { invoke, Resource } from "./core";

export interface ImageSize {
  width: number;
  height: number;
}

export type ImageSource = Image | Uint8Array | ArrayBuffer | number[] | string;

export class Image extends Resource {
  // Raw RGBA pixels of the given size.
  static async new(rgba: Uint8Array | ArrayBuffer | number[], width: number, height: number): Promise<Image> {
    return new Image(await invoke<number>("plugin:image|new", { rgba: bytesOf(rgba), width, height }));
  }

  // An encoded picture (PNG, ICO).
  static async fromBytes(bytes: Uint8Array | ArrayBuffer | number[]): Promise<Image> {
    return new Image(await invoke<number>("plugin:image|from_bytes", { bytes: bytesOf(bytes) }));
  }

  static async fromPath(path: string): Promise<Image> {
    return new Image(await invoke<number>("plugin:image|from_path", { path }));
  }

  async rgba(): Promise<Uint8Array> {
    return new Uint8Array(await invoke<number[]>("plugin:image|rgba", { rid: this.rid }));
  }

  size(): Promise<ImageSize> {
    return invoke<ImageSize>("plugin:image|size", { rid: this.rid });
  }
}

function bytesOf(data: Uint8Array | ArrayBuffer | number[]): number[] {
  return Array.isArray(data) ? data : Array.from(data instanceof ArrayBuffer ? new Uint8Array(data) : data);
}

// What a command that takes an image receives: a handle, encoded bytes or a path.
export function transformImage(image: ImageSource | null): number | number[] | string | null {
  if (image === null) return null;
  if (image instanceof Image) return image.rid;
  if (typeof image === "string") return image;
  return bytesOf(image);
}
