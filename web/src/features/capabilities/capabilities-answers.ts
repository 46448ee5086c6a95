// The capability catalogue as the screen reads it. An answer that is not a record with a list of
// groups fails as its request; a group without its key, or a capability without its tool name, is
// left out and counted; any other field of another type reads as absent.
import { flag, id, num, object, part, rowsField, rowsOf, text, v, type Read } from "@/api/answer";

const CapabilityShape = v.pipe(
  v.object({ name: id(), title: text(), summary: text(), route: text(), surfaceKind: text(), destructive: flag() }),
  v.transform((c) => ({ ...c, route: c.route === undefined || c.route === "" ? null : c.route, destructive: c.destructive === true })),
);
export type Capability = Read<typeof CapabilityShape>;

const GroupShape = v.pipe(
  v.object({ key: id(), label: text(), description: text(), total: num(), capabilities: rowsField(CapabilityShape) }),
  v.transform(({ capabilities, ...group }) => ({ ...group, capabilities: capabilities.rows, leftOut: capabilities.leftOut })),
);
export type CapabilityGroup = Read<typeof GroupShape>;

export const CatalogAnswer = v.pipe(
  object({ total: num(), counts: part({ "sem-tela": num(), tela: num() }), groups: rowsOf(GroupShape) }),
  v.transform(({ groups, ...catalog }) => ({ ...catalog, groups: groups.rows, leftOut: groups.leftOut })),
);
export type CapabilityCatalog = Read<typeof CatalogAnswer>;
