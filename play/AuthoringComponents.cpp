/*
 * Fills five editor-side components from the stored fields of a page template and registers their
 * types by name. Each ReadFields pairs a string key with the member that takes the value, using
 * ReadRef for one object and ReadRefs for a list of them.
 */
#include "play/AuthoringComponents.h"

#include "engine/Resources.h"
#include "engine/TypeRegistry.h"

namespace Sticker {

// The strings are the keys of the stored data, so a member can be renamed freely, but changing a
// string breaks the match with templates saved under the old one.
void BookCompiler::ReadFields(engine::FieldReader& fields) {
    fields.ReadRef("bookTemplate", bookTemplate);
    fields.ReadRef("bookParent", bookParent);
    fields.ReadRef("customStickerUITemplate", customStickerUITemplate);
    fields.ReadRef("stickerSlotTemplate", stickerSlotTemplate);
    fields.ReadRef("uiBounds", uiBounds);
    fields.Read("generateStickerNumber", generateStickerNumber);
    fields.Read("folderName", folderName);
    fields.Read("bookTitle", bookTitle);
}

void BookComicStripCompiler::ReadFields(engine::FieldReader& fields) {
    fields.ReadRef("comicStripControllerTemplate", comicStripControllerTemplate);
    fields.ReadRef("mainBook", mainBook);
    fields.ReadRefs("comicStrips", comicStrips);
}

void CustomStickerUICompiler::ReadFields(engine::FieldReader& fields) {
    fields.ReadRef("customBook", customBook);
    fields.ReadRefs("customStickerSlots", customStickerSlots);
    fields.ReadRef("customStickerUITemplate", customStickerUITemplate);
}

void HardModeCompiler::ReadFields(engine::FieldReader& fields) { fields.ReadRef("normalLevelTemplate", normalLevelTemplate); }

void NestedBookCompiler::ReadFields(engine::FieldReader& fields) {
    fields.ReadRef("mainBook", mainBook);
    fields.ReadRefs("nestedBooks", nestedBooks);
}

// A template finds a class by its kTypeName, so this has to run before a template that carries one
// of them is loaded, and a new class here needs its own line.
void RegisterAuthoringTypes() {
    engine::TypeRegistry::Register<BookCompiler>(BookCompiler::kTypeName);
    engine::TypeRegistry::Register<BookComicStripCompiler>(BookComicStripCompiler::kTypeName);
    engine::TypeRegistry::Register<CustomStickerUICompiler>(CustomStickerUICompiler::kTypeName);
    engine::TypeRegistry::Register<HardModeCompiler>(HardModeCompiler::kTypeName);
    engine::TypeRegistry::Register<NestedBookCompiler>(NestedBookCompiler::kTypeName);
}

}  // namespace Sticker
