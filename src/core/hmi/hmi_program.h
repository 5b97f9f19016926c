#pragma once

// The operator-panel (HMI) program: groups of pages, pages of fields, in three group lists
// (navigation, event, alarm). Every list owns its elements; element 0 of every list is its
// header element, which carries no user data but keeps the attributes a file gave it.
// NEXT and PRIOR of the text form are the order of the vectors. The other pointers
// (page -> group, field -> page, LINK_OP1, LINK_OP2, CHAMADOPOR, GRUPOMESTRE) are non-owning,
// and the operations below keep them pointing at live objects. Nothing points at the
// tprog_ihm object itself, so a program built aside can be moved into place.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::hmi {

inline constexpr std::size_t kProgramNameCapacity = 70;
inline constexpr std::size_t kGroupNameCapacity = 32;
inline constexpr std::size_t kPageTextSize = 64; // 4 rows of 16 characters
inline constexpr std::size_t kAlarmCapacity = 10;
inline constexpr std::size_t kAddressCapacity = 10;
inline constexpr std::size_t kFormatCapacity = 20;
inline constexpr std::size_t kFieldTextCapacity = 16;
inline constexpr std::size_t kMaxFieldTexts = 301; // S[0] ... S[300]
inline constexpr int kDisplayCells = 64;           // INICIO 0 ... 63
inline constexpr int kDisplayColumns = 16;         // TAMANHO 0 ... 16

inline constexpr std::string_view kDefaultProgramName = "ProgIHM";

// The three group lists, in the order the text form writes them.
enum class GroupList : std::uint8_t { Navigation = 0, Event = 1, Alarm = 2 };
inline constexpr std::array<GroupList, 3> kGroupLists = {GroupList::Navigation, GroupList::Event,
                                                         GroupList::Alarm};
inline constexpr std::array<std::string_view, 3> kHeaderGroupNames = {"Header_Nav", "Header_Eve",
                                                                      "Header_Ala"};

// Field kinds (tcampo::TIPO).
enum FieldKind : std::uint8_t {
    kFieldEdit = 0,
    kFieldView = 1,
    kFieldString = 2,
    kFieldSelector = 3,
    kFieldBargraph = 4
};

struct tgrupo;
struct tpagina;

// A field of a page (the product's TcampoPtr points at one).
struct tcampo {
    std::int32_t ID = 0;
    std::int32_t INICIO = 0;  // row * 16 + column
    std::int32_t TAMANHO = 0; // length in characters
    std::uint8_t TIPO = kFieldEdit;
    std::string ENDERECO; // at most kAddressCapacity
    std::string FORMATO;  // at most kFormatCapacity
    std::uint8_t NIVSEN = 0;
    std::uint16_t VALMAX = 0;
    std::uint16_t VALMIN = 0;
    std::vector<std::string> S; // texts of a string or selector field, each at most 16

    tpagina* page = nullptr; // the page whose list holds this field

    int sCount() const { return static_cast<int>(S.size()); }
    void setEndereco(std::string_view value);
    void setFormato(std::string_view value);
    // Sets S[index] (cut to 16), growing S to index + 1 entries when shorter.
    void setTexto(std::size_t index, std::string_view value);
};

// A page of a group (the product's TPaginaPtr points at one).
struct tpagina {
    std::string TEXTO = std::string(kPageTextSize, ' '); // always 64 characters, no control bytes
    std::int32_t QTDE_CAMPOS = 0;
    std::int32_t ID_PAGINA = 0;
    std::uint8_t TIPO = 0;
    std::uint8_t BARGRAPH = 0;
    std::string ENDALARME; // at most kAlarmCapacity
    std::string NOME;
    std::string DESCRICAO;
    std::uint8_t NIVSEN = 0;
    tgrupo* LINK_OP1 = nullptr;
    tgrupo* LINK_OP2 = nullptr;

    tgrupo* group = nullptr; // the group whose list holds this page
    // fields[0] is the header field; empty when the page has none (HEADERCAMPO NIL).
    std::vector<std::unique_ptr<tcampo>> fields;

    // The text, cut or padded with blanks to 64 characters; bytes below 32 become blanks.
    void setTexto(std::string_view value);
    void setEndAlarme(std::string_view value);
    // Fields after the header field.
    std::size_t userFieldCount() const { return fields.empty() ? 0 : fields.size() - 1; }
    // "ID_PAGINA-NOME", the name the text form gives the page's object.
    std::string objectName() const;
};

struct tgrupo {
    std::string name; // at most kGroupNameCapacity
    std::uint8_t TIPO = 0;
    tpagina* CHAMADOPOR = nullptr; // the page whose OP1 or OP2 key leads here
    // pages[0] is the header page; empty when the group has none (HEADERPAG NIL).
    std::vector<std::unique_ptr<tpagina>> pages;

    std::size_t userPageCount() const { return pages.empty() ? 0 : pages.size() - 1; }
};

using GroupVector = std::vector<std::unique_ptr<tgrupo>>;

// The HMI program. NovoProgramaIHM is the default constructor; LiberaProgramaIHM the destructor.
struct tprog_ihm {
    std::string name{kDefaultProgramName}; // at most kProgramNameCapacity
    // Indexed by GroupList; element 0 of each is the list's header group.
    std::array<GroupVector, 3> lists;
    tgrupo* GRUPOMESTRE = nullptr;
    std::int32_t QTDE_CAMPO = 0;  // the last field number given out
    std::int32_t QTDEPAGINAS = 0; // pages created and not deleted
    std::int32_t groupCount = 0;  // groups created and not deleted (not stored in the text)

    tprog_ihm();
    tprog_ihm(tprog_ihm&&) noexcept = default;
    tprog_ihm& operator=(tprog_ihm&&) noexcept = default;
    tprog_ihm(const tprog_ihm&) = delete;
    tprog_ihm& operator=(const tprog_ihm&) = delete;
    ~tprog_ihm() = default;

    GroupVector& list(GroupList l) { return lists[static_cast<std::size_t>(l)]; }
    const GroupVector& list(GroupList l) const { return lists[static_cast<std::size_t>(l)]; }
    tgrupo& header(GroupList l) { return *list(l).front(); }
    const tgrupo& header(GroupList l) const { return *list(l).front(); }
};

// The default program (the product's NovoProgramaIHM).
tprog_ihm NovoProgramaIHM();

// A header group as a new program has it.
std::unique_ptr<tgrupo> makeHeaderGroup(GroupList l);

// ---- Lookup ----

// The group named `name` in any list, header groups included: an exact match first, then one
// that differs in ASCII letter case only. nullptr when there is none.
tgrupo* findGroup(tprog_ihm& program, std::string_view name);
// The list that holds `group`, and its index there; false when the group is in no list.
bool locateGroup(const tprog_ihm& program, const tgrupo& group, GroupList& list,
                 std::size_t& index);
// Pages after the header page, and groups after the header group, over all three lists.
std::size_t userGroupCount(const tprog_ihm& program);
// The highest page number of any page (0 when there is none).
std::int32_t highestPageNumber(const tprog_ihm& program);
// The highest field number of any field (0 when there is none).
std::int32_t highestFieldNumber(const tprog_ihm& program);

// ---- Operations that keep the invariants ----

// Appends a group to list `l`: TIPO is the list's number, an empty header page "hp" + name
// is created. The first navigation group becomes the master while there is none. nullptr
// when a group of that name (ignoring case) exists already, or the name is empty or "NIL".
tgrupo* appendGroup(tprog_ihm& program, GroupList l, std::string_view name);
// Removes a user group with its pages: links to it, callers of groups its pages link to and
// the master pointer are cleared. False for a header group or one in no list.
bool removeGroup(tprog_ihm& program, tgrupo& group);
// Moves a user group to position `index` (1 ... user groups) of its own list.
bool moveGroup(tprog_ihm& program, tgrupo& group, std::size_t index);

// Appends a page numbered `id` named `nome` to `group`, with its header field (which takes a
// field number). TIPO is the group's, TEXTO 64 blanks. The group gets its header page first
// when it has none. nullptr when another page has that number or the field numbers are used
// up. Bytes below 32 in names become blanks, here and in appendGroup.
tpagina* appendPage(tprog_ihm& program, tgrupo& group, std::int32_t id, std::string_view nome);
// Removes a user page and its fields; clears the links into and out of it.
bool removePage(tprog_ihm& program, tpagina& page);
// Moves a user page to position `index` (1 ... user pages + 1) of `target` (its own group or
// another). The target gets its header page first when it has none.
bool movePage(tprog_ihm& program, tpagina& page, tgrupo& target, std::size_t index);
// Deep copy of a page with its fields (for the editor's clipboard): the copy belongs to no
// group and links nowhere; its fields keep their numbers.
std::unique_ptr<tpagina> copyPage(const tpagina& page);

// Appends a new field (VALMAX 65535) to `page`, numbered from QTDE_CAMPO; the page gets its
// header field first when it has none. nullptr when the field numbers are used up.
tcampo* appendField(tprog_ihm& program, tpagina& page);
bool removeField(tcampo& field);
// Moves a user field to position `index` (1 ... user fields + 1) of `target`; false when
// `target` needs a header field and the field numbers are used up.
bool moveField(tprog_ihm& program, tcampo& field, tpagina& target, std::size_t index);

// Points key 1 (OP1) or 2 (OP2) of `page` at `target`, or clears it when target is nullptr;
// keeps the target's CHAMADOPOR. False when the key is not 1 or 2, the target is a header group
// or in no list, or another link calls it already.
bool linkKey(tprog_ihm& program, tpagina& page, int key, tgrupo* target);

// ---- Visitors: user pages and user fields of all three lists, in list order ----

void forEachPage(tprog_ihm& program, const std::function<void(tpagina&)>& visit);
void forEachPage(const tprog_ihm& program, const std::function<void(const tpagina&)>& visit);
void forEachField(tprog_ihm& program, const std::function<void(tcampo&)>& visit);
void forEachField(const tprog_ihm& program, const std::function<void(const tcampo&)>& visit);

// The first broken invariant, described; empty when the whole graph is sound.
std::string checkInvariants(const tprog_ihm& program);

} // namespace velmora::hmi
