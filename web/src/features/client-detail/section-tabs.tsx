// Moved to the domain layer, where every screen with tabs finds it.
export * from "@/domain/tabs/section-tabs";
