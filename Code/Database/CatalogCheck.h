// What a catalogue must hold before a competition takes it over.
#pragma once

namespace VXDatabase {

class CDatabase;

// Raises enumErrorAddDataObject naming the first glider of the open catalogue whose class is
// none the program writes, which a competition taking the catalogue over would show and score
// as none. The take-over checks it before it copies anything, and the competition wizard asks
// it on the catalogue page, while every page the director typed can still be gone back to.
void CheckCatalogGliders(CDatabase& catalog);

} // namespace VXDatabase
