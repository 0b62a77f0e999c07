/*
 * Declares plain data holders for page templates, each a Behaviour with a type name, public fields
 * and a ReadFields that fills them. RegisterAuthoringTypes ties the type names to the classes,
 * after which ReadFields copies the stored values in. The classes share no state and do not call
 * one another.
 */
#pragma once
// What the level editor leaves on a page template for its own use: the game keeps the values so
// that such a template loads, and never acts on them.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "play/items/Book.h"

namespace Sticker {

class BookCompiler : public engine::Behaviour {
public:
    // This string, not the C++ class name, is what RegisterAuthoringTypes registers, so it has to
    // stay equal to the name stored in templates.
    static constexpr const char* kTypeName = "Sticker.BookCompiler";
    engine::Ref<engine::GameObject> bookTemplate;
    engine::Ref<engine::GameObject> bookParent;
    engine::Ref<engine::GameObject> customStickerUITemplate;
    engine::Ref<engine::GameObject> stickerSlotTemplate;
    engine::Ref<engine::GameObject> uiBounds;
    // Starts as true before ReadFields runs, while the strings and lists around it start empty.
    bool generateStickerNumber = true;
    std::string folderName;
    std::string bookTitle;
    void ReadFields(engine::FieldReader& fields) override;
};

class BookComicStripCompiler : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "Sticker.BookComicStripCompiler";
    engine::Ref<engine::GameObject> comicStripControllerTemplate;
    engine::Ref<Items::Book> mainBook;
    std::vector<engine::Ref<engine::GameObject>> comicStrips;
    void ReadFields(engine::FieldReader& fields) override;
};

class CustomStickerUICompiler : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "Sticker.CustomStickerUICompiler";
    engine::Ref<Items::Book> customBook;
    // The list refers to the slot components themselves, whereas the template field below refers
    // to a whole game object.
    std::vector<engine::Ref<Items::StickerSlot>> customStickerSlots;
    engine::Ref<engine::GameObject> customStickerUITemplate;
    void ReadFields(engine::FieldReader& fields) override;
};

class HardModeCompiler : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "Sticker.HardModeCompiler";
    engine::Ref<engine::GameObject> normalLevelTemplate;
    void ReadFields(engine::FieldReader& fields) override;
};

class NestedBookCompiler : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "Sticker.NestedBookCompiler";
    engine::Ref<Items::Book> mainBook;
    std::vector<engine::Ref<Items::Book>> nestedBooks;
    void ReadFields(engine::FieldReader& fields) override;
};

// Makes the five known to templates.
void RegisterAuthoringTypes();

}  // namespace Sticker
