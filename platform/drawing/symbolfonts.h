// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Text set in a symbol face (Symbol, Wingdings, a font of the symbol character set) holds the
// face's own character codes; as Unicode it reads the same in any face.
namespace draw {

enum class SymbolSet { None, Symbol, Wingdings };

// Which table a face's characters go through: Wingdings by name, Symbol by name or for any other
// face of the symbol character set.
SymbolSet symbolSetOf(const QString& face, bool symbolCharset);
// The text with the face's codes 0x20 to 0xFF (or 0xF020 to 0xF0FF) as their Unicode characters.
QString symbolText(const QString& text, SymbolSet set);
// The face the mapped text is set in.
QString symbolFace(SymbolSet set, const QString& face);

} // namespace draw
