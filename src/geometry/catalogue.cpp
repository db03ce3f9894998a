/*
 * Binds each design case to its geometry solver and holds the two case catalogues that a generic
 * vary dialogue walks. Each catalogue has a numbered cases table, one field format per output
 * column, and for each case its Vary menu, its row quantities and one or two solvers. The solve_
 * wrappers adapt each positional DRGEO call to the common Solver signature by naming DesignSet
 * members, so a catalogue entry stores only a function pointer. Prompt texts shared by all cases
 * sit in one table indexed by Qty, and qty_value reads a quantity back from a design set.
 */
#include "geometry/catalogue.h"

#include "geometry/solvers.h"

namespace {

// Each case's solver, reading its given quantities from the design set and
// writing back only what it solves for; false when its quadratic had no
// real root.
bool solve_n1(DesignSet& d) { DRGEON1(d.T, d.DM, d.LM, d.LS, d.TE, d.FM, d.DS, d.A, d.FS); return true; }
// After T, the no-condition wrappers pass the three quantities marked for their case in
// NO_CONDITION's cases table, in column order. TE follows, then the case's four row quantities in
// an order of the solver's own. Case 2 marks DM, FM and LM and passes DS before LS, while its row
// lists LS first. Swapping two of these arguments would quietly exchange two values rather than
// fail to compile, since these members share one type.
bool solve_n2(DesignSet& d) { DRGEON2(d.T, d.DM, d.FM, d.LM, d.TE, d.DS, d.LS, d.A, d.FS); return true; }
// Case 3 marks DM, FM and LS, so LM moves behind TE. Like cases 1, 2 and 6, it reports true
// whatever the call does, so it never counts as lacking a root.
bool solve_n3(DesignSet& d) { DRGEON3(d.T, d.DM, d.FM, d.LS, d.TE, d.LM, d.DS, d.A, d.FS); return true; }
// Only cases 4, 5 and 7 of this catalogue pass on the solver's own result. A false from one of
// them is the only way a no-condition case reports no real root.
bool solve_n4(DesignSet& d) { return DRGEON4(d.T, d.FM, d.DS, d.LS, d.TE, d.DM, d.LM, d.A, d.FS); }
// Case 5 begins with LM, not DM, because it marks LM, DS and LS. DM, FM, A and FS follow TE.
bool solve_n5(DesignSet& d) { return DRGEON5(d.T, d.LM, d.DS, d.LS, d.TE, d.DM, d.FM, d.A, d.FS); }
// Case 6 marks DM, FM and DS. The arguments after TE are LM, LS, A and FS, the same order as its
// row.
bool solve_n6(DesignSet& d) { DRGEON6(d.T, d.DM, d.FM, d.DS, d.TE, d.LM, d.LS, d.A, d.FS); return true; }
// Case 7 marks DM, DS and LS. FM, LM, A and FS follow TE, matching its row order.
bool solve_n7(DesignSet& d) { return DRGEON7(d.T, d.DM, d.DS, d.LS, d.TE, d.FM, d.LM, d.A, d.FS); }

// After T, the aperture wrappers of the minimum-blockage cases pass the case's marked quantities
// in column order, with TE in its column place when it is marked. DF comes next, then the rest.
// When TE is not marked it closes the list. Case 1 marks DM, FM and LM, so TE comes last here and
// appears as TE_DEG at the end of the row.
bool solve_b1(DesignSet& d) { DRGEOB1(d.T, d.DM, d.FM, d.LM, d.DF, d.DS, d.LS, d.A, d.FS, d.TE); return true; }
// Case 2 marks TE, so TE stands before DF among the marked quantities. LM, DS, LS, A and FS follow
// DF, and the call reports true unconditionally.
bool solve_b2(DesignSet& d) { DRGEOB2(d.T, d.DM, d.FM, d.TE, d.DF, d.LM, d.DS, d.LS, d.A, d.FS); return true; }
// Case 3 marks DM, FM and DS. LM and LS follow DF, and TE closes the list.
bool solve_b3(DesignSet& d) { DRGEOB3(d.T, d.DM, d.FM, d.DS, d.DF, d.LM, d.LS, d.A, d.FS, d.TE); return true; }
// Case 4 marks DM, LM and DS, so FM is the first argument after DF. Cases 1 to 4 here return true
// after the call.
bool solve_b4(DesignSet& d) { DRGEOB4(d.T, d.DM, d.LM, d.DS, d.DF, d.FM, d.LS, d.A, d.FS, d.TE); return true; }
// From case 5 on, the aperture wrappers pass on the solver's result. Case 5 marks DM, DS and TE,
// leaving FM, LM, LS, A and FS after DF.
bool solve_b5(DesignSet& d) { return DRGEOB5(d.T, d.DM, d.DS, d.TE, d.DF, d.FM, d.LM, d.LS, d.A, d.FS); }
// Case 6 marks DM, LM and TE. FM, DS, LS, A and FS follow DF.
bool solve_b6(DesignSet& d) { return DRGEOB6(d.T, d.DM, d.LM, d.TE, d.DF, d.FM, d.DS, d.LS, d.A, d.FS); }
// Case 7 marks DM, LS and TE, so DS is among the arguments after DF and closes its row.
bool solve_b7(DesignSet& d) { return DRGEOB7(d.T, d.DM, d.LS, d.TE, d.DF, d.FM, d.LM, d.DS, d.A, d.FS); }

// Each behind-aperture wrapper takes LP right after T. Its other arguments are those of the
// solve_b wrapper of the same case, in the same order. A change to one case's argument list
// belongs in both wrappers. Case 1 returns true regardless, as solve_b1 does.
bool solve_p1(DesignSet& d) { DRGEOP1(d.T, d.LP, d.DM, d.FM, d.LM, d.DF, d.DS, d.LS, d.A, d.FS, d.TE); return true; }
// Unlike solve_b2, which returns true after its call, this wrapper passes on DRGEOP2's result. So
// case 2 can report no real root only with the phase centre behind the aperture.
bool solve_p2(DesignSet& d) { return DRGEOP2(d.T, d.LP, d.DM, d.FM, d.TE, d.DF, d.LM, d.DS, d.LS, d.A, d.FS); }
// Cases 3 and 4 return true after the call for both placements of the phase centre.
bool solve_p3(DesignSet& d) { DRGEOP3(d.T, d.LP, d.DM, d.FM, d.DS, d.DF, d.LM, d.LS, d.A, d.FS, d.TE); return true; }
// The argument list is solve_b4's with LP inserted after T.
bool solve_p4(DesignSet& d) { DRGEOP4(d.T, d.LP, d.DM, d.LM, d.DS, d.DF, d.FM, d.LS, d.A, d.FS, d.TE); return true; }
// Cases 5 to 7 pass on the solver's result for both placements of the phase centre.
bool solve_p5(DesignSet& d) { return DRGEOP5(d.T, d.LP, d.DM, d.DS, d.TE, d.DF, d.FM, d.LM, d.LS, d.A, d.FS); }
// The arguments are T, LP, then solve_b6's arguments unchanged.
bool solve_p6(DesignSet& d) { return DRGEOP6(d.T, d.LP, d.DM, d.LM, d.TE, d.DF, d.FM, d.DS, d.LS, d.A, d.FS); }
// The arguments are T, LP, then solve_b7's arguments. LS is marked here, so DS is solved and is
// the row's last value.
bool solve_p7(DesignSet& d) { return DRGEOP7(d.T, d.LP, d.DM, d.LS, d.TE, d.DF, d.FM, d.LM, d.DS, d.A, d.FS); }

// Holds one entry per Qty from DM to TE, in the enum's order, because qty_text indexes this array
// by the enumerator's value. Adding or reordering any of the first six Qty enumerators must be
// mirrored here. Only the TE entry has a null range prompt, so code that prints range_prompt has
// to treat TE apart.
const QtyText TEXTS[] = {
    {" Enter main reflector diameter ", " Enter diameter  start,stop,step ", " Main reflector diameter: "},
    {" Enter main focal length ", " Enter main focal length  start,stop,step ", " Main focal length: "},
    {" Enter distance from main vertex to feed ", " Enter main vertex to feed  start,stop,step ",
     " Distance from main vertex to feed: "},
    {" Enter subreflector diameter ", " Enter subreflector diameter  start,stop,step ", " Subreflector diameter: "},
    {" Enter distance from feed to subreflector vertex ", " Enter feed to subreflector start,stop,step ",
     " Distance from feed to subreflector vertex: "},
    {" Enter feed half subtended angle or - f/D(effective) ", nullptr,
     " Feed half subtended angle or - f/D(effective): "},
};

}  // namespace

// Quantities past TE have no entry of their own and fall back to the DM texts.
const QtyText& qty_text(Qty q) {
    // The enumerator's underlying value is the array index: DM is 0 and TE is 5.
    int i = static_cast<int>(q);
    // For example, Qty::DF has value 9, which fails i <= 5, so it gets TEXTS[0], the main-diameter
    // texts. A, FS, TL and TE_DEG fall back the same way. Every enumerator is 0 or more, so no
    // lower bound is checked.
    return TEXTS[i <= static_cast<int>(Qty::TE) ? i : 0];
}

// Takes a const set, so qty_slot yields a const reference whose value is returned by copy.
float qty_value(const DesignSet& d, Qty q) {
    // qty_slot maps TE and TE_DEG to the same member, d.TE, so the conversion has to come before
    // that call. Qty::TE itself comes back unconverted.
    if (q == Qty::TE_DEG) return d.TE / DEG;
    // Every other quantity, DF and TL included, is the member's value as stored.
    return qty_slot(d, q);
}

// Holds seven no-condition cases. Each fixes three of the five lengths and solves the other two
// plus A and FS. Each Vary menu has four entries: the three marked lengths, then TE. An entry
// shows the other marked quantities as fixed lines, two for a length and three for TE. Only TE
// entries carry a second heading, for the effective f/D. The field list ends with a {0, 0} entry
// at index 6, so nrow() counts 6 and returns 4, the length of every row here. solver_behind is
// null in every case, so calling it here would dereference null.
const Catalogue NO_CONDITION = {
    {" Cases",
     "  No  Main  Main   Vertex   Sub  Feed  ",
     "      Dia.  Focal  t feed   Dia  t Sub.",
     "  1    DM            LM           LS   ",
     "  2    DM    FM      LM                ",
     "  3    DM    FM                   LS   ",
     "  4          FM              DS   LS   ",
     "  5                  LM      DS   LS   ",
     "  6    DM    FM              DS        ",
     "  7    DM                    DS   LS",
     " Enter case "},
    {{9, 4}, {9, 4}, {12, 4}, {11, 4}, {10, 4}, {9, 4}, {0, 0}},
    4,
    {
        // case 1
        {{
            {"       1 Main diameter", Qty::DM,
             {{" Main vertex to feed:         ", Qty::LM}, {" Feed to subreflector vertex: ", Qty::LS}}, 2, true,
             {{"   Main     Focal   Subreflector  Subrefl.  Subrefl.  Total", " Diameter   Length    Diameter       A       Focal    Length"}, {nullptr, nullptr}}},
            {"       2 Main Vertex to Feed", Qty::LM,
             {{" Main reflector diameter:     ", Qty::DM}, {" Feed to subreflector vertex: ", Qty::LS}}, 2, true,
             {{"  Vertex    Focal   Subreflector  Subrefl.  Subrefl.  Total", "  to feed   Length    Diameter       A       Focal    Length"}, {nullptr, nullptr}}},
            {"       3 Feed to subreflector", Qty::LS,
             {{" Main reflector diameter:     ", Qty::DM}, {" Main vertex to feed:         ", Qty::LM}}, 2, true,
             {{"  Feed to   Focal   Subreflector  Subrefl.  Subrefl.  Total", "  Subrefl.  Length    Diameter       A       Focal    Length"}, {nullptr, nullptr}}},
            {"       4 Feed half subtended angle ", Qty::TE,
             {{" Main reflector diameter:     ", Qty::DM}, {" Main vertex to feed:         ", Qty::LM}, {" Feed to subreflector vertex: ", Qty::LS}}, 3, false,
             {{"  Subtend.  Focal   Subreflector  Subrefl.  Subrefl.  Total", "   Angle    Length    Diameter       A       Focal    Length"}, {"  Effect.   Focal   Subreflector  Subrefl.  Subrefl.", "   f/D      Length    Diameter       A       Focal"}}}},
         4,
         {Qty::FM, Qty::DS, Qty::A, Qty::FS},
         solve_n1, nullptr},
        // case 2
        {{
            {"       1 Main diameter", Qty::DM,
             {{" Main focal length:           ", Qty::FM}, {" Main vertex to feed:         ", Qty::LM}}, 2, true,
             {{"   Main    Feed to  Subreflector  Subrefl.  Subrefl.  Total", " Diameter  Subrefl    Diameter       A       Focal    Length"}, {nullptr, nullptr}}},
            {"       2 Main focal length", Qty::FM,
             {{" Main reflector diameter:     ", Qty::DM}, {" Main vertex to feed          ", Qty::LM}}, 2, true,
             {{"   Focal   Feed to  Subreflector  Subrefl.  Subrefl.  Total", "   Length  Subrefl    Diameter       A       Focal    Length"}, {nullptr, nullptr}}},
            {"       3 Main vertex to feed", Qty::LM,
             {{" Main reflector diameter:     ", Qty::DM}, {" Main focal length:           ", Qty::FM}}, 2, true,
             {{"  Vertex   Feed to  Subreflector  Subrefl.  Subrefl.  Total", "  to Feed  Subrefl    Diameter       A       Focal    Length"}, {nullptr, nullptr}}},
            {"       4 Feed half subtended angle ", Qty::TE,
             {{" Main reflector diameter:     ", Qty::DM}, {" Main focal length:           ", Qty::FM}, {" Main vertex to feed:         ", Qty::LM}}, 3, false,
             {{"  Subtend. Feed to  Subreflector  Subrefl.  Subrefl.  Total", "   Angle   Subrefl    Diameter       A       Focal    Length"}, {"  Effect.  Feed to  Subreflector  Subrefl.  Subrefl.  Total", "   f/D     Subrefl    Diameter       A       Focal    Length"}}}},
         4,
         {Qty::LS, Qty::DS, Qty::A, Qty::FS},
         solve_n2, nullptr},
        // case 3
        {{
            {"       1 Main diameter", Qty::DM,
             {{" Main focal length:           ", Qty::FM}, {" Feed to subreflector vertex: ", Qty::LS}}, 2, true,
             {{"   Main    Vertex   Subreflector  Subrefl.  Subrefl.  Total", " Diameter  to feed    Diameter       A       Focal    Length"}, {nullptr, nullptr}}},
            {"       2 Main focal length", Qty::FM,
             {{" Main reflector diameter:     ", Qty::DM}, {" Feed to subreflector vertex: ", Qty::LS}}, 2, true,
             {{"   Focal   Vertex   Subreflector  Subrefl.  Subrefl.  Total", "   Length  to feed    Diameter       A       Focal    Length"}, {nullptr, nullptr}}},
            {"       3 Feed to subreflector vertex", Qty::LS,
             {{" Main reflector diameter:     ", Qty::DM}, {" Main focal length:           ", Qty::FM}}, 2, true,
             {{"  Feed to  Vertex   Subreflector  Subrefl.  Subrefl.  Total", "  Subrefl. to feed    Diameter       A       Focal    Length"}, {nullptr, nullptr}}},
            {"       4 Feed half subtended angle ", Qty::TE,
             {{" Main reflector diameter:     ", Qty::DM}, {" Main focal length:           ", Qty::FM}, {" Feed to subreflector vertex: ", Qty::LS}}, 3, false,
             {{"  Subtend. Vertex   Subreflector  Subrefl.  Subrefl.  Total", "   Angle   to feed    Diameter       A       Focal    Length"}, {"  Effect.  Vertex   Subreflector  Subrefl.  Subrefl.  Total", "   f/D     to feed    Diameter       A       Focal    Length"}}}},
         4,
         {Qty::LM, Qty::DS, Qty::A, Qty::FS},
         solve_n3, nullptr},
        // case 4
        {{
            {"       1 Main focal length", Qty::FM,
             {{" Subreflector diameter:       ", Qty::DS}, {" Feed to subreflector vertex: ", Qty::LS}}, 2, true,
             {{"   Focal     Main      Vertex     Subrefl.  Subrefl.  Total", "   Length  Diameter    to feed       A       Focal    Length"}, {nullptr, nullptr}}},
            {"       2 Subreflector diameter", Qty::DS,
             {{" Main focal length:           ", Qty::FM}, {" Feed to subreflector vertex: ", Qty::LS}}, 2, true,
             {{" Subrefl.    Main      Vertex     Subrefl.  Subrefl.  Total", " Diameter  Diameter    to feed       A       Focal    Length"}, {nullptr, nullptr}}},
            {"       3 Feed to subreflector vertex", Qty::LS,
             {{" Main reflector focal length: ", Qty::FM}, {" Subreflector diameter:       ", Qty::DS}}, 2, true,
             {{"  Feed to    Main      Vertex     Subrefl.  Subrefl.  Total", "  Subrefl. Diameter    to feed       A       Focal    Length"}, {nullptr, nullptr}}},
            {"       4 Feed half subtended angle ", Qty::TE,
             {{" Main focal length:           ", Qty::FM}, {" Subreflector diameter:       ", Qty::DS}, {" Feed to subreflector vertex: ", Qty::LS}}, 3, false,
             {{"  Subtend.   Main      Vertex     Subrefl.  Subrefl.  Total", "   Angle   Diameter    to feed       A       Focal    Length"}, {"  Effect.    Main      Vertex     Subrefl.  Subrefl.  Total", "   f/D     Diameter    to feed       A       Focal    Length"}}}},
         4,
         {Qty::DM, Qty::LM, Qty::A, Qty::FS},
         solve_n4, nullptr},
        // case 5
        {{
            {"       1 Main vertex to feed", Qty::LM,
             {{" Subreflector diameter:       ", Qty::DS}, {" Feed to subreflector vertex: ", Qty::LS}}, 2, true,
             {{"  Vertex     Main       Main      Subrefl.  Subrefl.  Total", "  to feed  Diameter     Focal        A       Focal    Length"}, {nullptr, nullptr}}},
            {"       2 Subreflector diameter", Qty::DS,
             {{" Main vertex to feed:         ", Qty::LM}, {" Feed to subreflector vertex: ", Qty::LS}}, 2, true,
             {{" Subrefl.    Main       Main      Subrefl.  Subrefl.  Total", " Diameter  Diameter     Focal        A       Focal    Length"}, {nullptr, nullptr}}},
            {"       3 Feed to subreflector vertex", Qty::LS,
             {{" Main vertex to feed:         ", Qty::LM}, {" Subreflector diameter:       ", Qty::DS}}, 2, true,
             {{"  Feed to    Main       Focal     Subrefl.  Subrefl.  Total", "  Subrefl. Diameter     Length       A       Focal    Length"}, {nullptr, nullptr}}},
            {"       4 Feed half subtended angle ", Qty::TE,
             {{" Main vertex to feed:         ", Qty::LM}, {" Subreflector diameter:       ", Qty::DS}, {" Feed to subreflector vertex: ", Qty::LS}}, 3, false,
             {{"  Subtend.   Main       Focal     Subrefl.  Subrefl.  Total", "   Angle   Diameter     Length       A       Focal    Length"}, {"  Effect.    Main       Focal     Subrefl.  Subrefl.  Total", "   f/D     Diameter     Length       A       Focal    Length"}}}},
         4,
         {Qty::DM, Qty::FM, Qty::A, Qty::FS},
         solve_n5, nullptr},
        // case 6
        {{
            {"       1 Main diameter", Qty::DM,
             {{" Main reflector focal length: ", Qty::FM}, {" Subreflector diameter:       ", Qty::DS}}, 2, true,
             {{"   Main     Vertex     Feed to    Subrefl.  Subrefl.  Total", " Diameter   to feed    Subrefl.      A       Focal    Length"}, {nullptr, nullptr}}},
            {"       2 Main focal length", Qty::FM,
             {{" Main reflector diameter:     ", Qty::DM}, {" Subreflector diameter:       ", Qty::DS}}, 2, true,
             {{"   Focal   Vertex     Feed to     Subrefl.  Subrefl.  Total", "   Length  to feed    Subrefl.       A       Focal    Length"}, {nullptr, nullptr}}},
            {"       3 Subreflector diameter", Qty::DS,
             {{" Main reflector diameter:     ", Qty::DM}, {" Main focal length:           ", Qty::FM}}, 2, true,
             {{" Subrefl.   Vertex    Feed to     Subrefl.  Subrefl.  Total", " Diameter   to feed   Subrefl.       A       Focal    Length"}, {nullptr, nullptr}}},
            {"       4 Feed half subtended angle ", Qty::TE,
             {{" Main reflector diameter:     ", Qty::DM}, {" Main focal length:           ", Qty::FM}, {" Subreflector diameter:       ", Qty::DS}}, 3, false,
             {{"  Subtend.  Vertex     Feed to    Subrefl.  Subrefl.  Total", "   Angle    to feed    Subrefl.      A       Focal    Length"}, {"  Effect.   Vertex     Feed to    Subrefl.  Subrefl.  Total", "   f/D      to feed    Subrefl.      A       Focal    Length"}}}},
         4,
         {Qty::LM, Qty::LS, Qty::A, Qty::FS},
         solve_n6, nullptr},
        // case 7
        {{
            {"       1 Main diameter", Qty::DM,
             {{" Subreflector diameter:       ", Qty::DS}, {" Feed to subreflector vertex: ", Qty::LS}}, 2, true,
             {{"   Main      Main      Vertex     Subrefl.  Subrefl.  Total", " Diameter    Focal     to feed       A       Focal    Length"}, {nullptr, nullptr}}},
            {"       2 Subreflector diameter", Qty::DS,
             {{" Main reflector diameter:     ", Qty::DM}, {" Feed to subreflector vertex: ", Qty::LS}}, 2, true,
             {{" Subrefl.    Main     Vertex      Subrefl.  Subrefl.  Total", " Diameter    Focal    to feed        A       Focal    Length"}, {nullptr, nullptr}}},
            {"       3 Feed to subreflector", Qty::LS,
             {{" Main reflector diameter:     ", Qty::DM}, {" Subreflector diameter:       ", Qty::DS}}, 2, true,
             {{"  Feed to   Main      Vertex      Subrefl.  Subrefl.  Total", "  Subrefl.  Focal     to feed        A       Focal    Length"}, {nullptr, nullptr}}},
            {"       4 Feed half subtended angle ", Qty::TE,
             {{" Main reflector diameter:     ", Qty::DM}, {" Subreflector diameter:       ", Qty::DS}, {" Feed to subreflector vertex: ", Qty::LS}}, 3, false,
             {{"  Subtend.   Main       Vertex    Subrefl.  Subrefl.  Total", "   Angle     Focal      to feed      A       Focal    Length"}, {"  Effect.    Main      Vertex     Subrefl.  Subrefl.  Total", "   f/D       Focal     to feed       A       Focal    Length"}}}},
         4,
         {Qty::FM, Qty::LM, Qty::A, Qty::FS},
         solve_n7, nullptr}
    }};

// Holds seven minimum-blockage cases. Each case marks DM and two of FM, LM, DS, LS and TE, and
// every Vary entry lists DF as its first fixed line. Cases 1, 3 and 4 leave TE unmarked, so it is
// solved and ends the row as TE_DEG under a Feed Subtend heading. Cases 2, 5, 6 and 7 mark TE, so
// their third entry varies TE and carries the f/D heading; their rows end with LS, or DS in case
// 7. All seven field formats are nonzero, so nrow() returns 7 - 2 = 5, matching the five-value
// rows. Every case names both solvers.
const Catalogue MIN_BLOCKAGE = {
    {" Cases",
     "  No  Main  Main   Vertex   Sub  Feed    Sub. ",
     "      Dia.  Focal  t feed   Dia  t Sub.  Subt.",
     "  1    DM    FM      LM                       ",
     "  2    DM    FM                           TE  ",
     "  3    DM    FM              DS               ",
     "  4    DM            LM      DS               ",
     "  5    DM                    DS           TE  ",
     "  6    DM            LM                   TE  ",
     "  7    DM                         LS      TE  ",
     " Enter case "},
    {{9, 4}, {9, 4}, {10, 4}, {9, 4}, {9, 4}, {8, 3}, {9, 4}},
    5,
    {
        // case 1
        {{
            {"       1 Main diameter", Qty::DM,
             {{" Feed diameter:               ", Qty::DF}, {" Main focal length:           ", Qty::FM}, {" Main vertex to feed:         ", Qty::LM}}, 3, false,
             {{"   Main    Feed to  Subrefl. Subrefl. Subrefl.  Feed    Total", " Diameter  Subrefl  Diameter    A      Focal   Subtend  Length"}, {nullptr, nullptr}}},
            {"       2 Main focal length", Qty::FM,
             {{" Feed diameter:               ", Qty::DF}, {" Main reflector diameter:     ", Qty::DM}, {" Main vertex to feed          ", Qty::LM}}, 3, false,
             {{"   Main    Feed to  Subrefl. Subrefl. Subrefl.  Feed    Total", "   Focal   Subrefl  Diameter    A      Focal   Subtend  Length"}, {nullptr, nullptr}}},
            {"       3 Main vertex to feed ", Qty::LM,
             {{" Feed diameter:               ", Qty::DF}, {" Main reflector diameter:     ", Qty::DM}, {" Main focal length:           ", Qty::FM}}, 3, false,
             {{" Vertex    Feed to  Subrefl. Subrefl. Subrefl.  Feed    Total", " to feed   Subrefl  Diameter    A      Focal   Subtend  Length"}, {nullptr, nullptr}}}},
         3,
         {Qty::LS, Qty::DS, Qty::A, Qty::FS, Qty::TE_DEG},
         solve_b1, solve_p1},
        // case 2
        {{
            {"       1 Main diameter", Qty::DM,
             {{" Feed diameter:               ", Qty::DF}, {" Main focal length:           ", Qty::FM}}, 2, true,
             {{"   Main    Vertex   Subrefl. Subrefl. Subrefl. Feed to  Total", " Diameter  to feed  Diameter    A      Focal   Subrefl  Length"}, {nullptr, nullptr}}},
            {"       2 Main focal length", Qty::FM,
             {{" Feed diameter:               ", Qty::DF}, {" Main reflector diameter:     ", Qty::DM}}, 2, true,
             {{"   Main    Vertex   Subrefl. Subrefl. Subrefl. Feed to  Total", "   Focal   to Feed  Diameter    A      Focal   Subrefl  Length"}, {nullptr, nullptr}}},
            {"       3 Feed subtended angle ", Qty::TE,
             {{" Feed diameter:               ", Qty::DF}, {" Main reflector diameter:     ", Qty::DM}, {" Main focal length:           ", Qty::FM}}, 3, false,
             {{" Subtend   Vertex   Subrefl. Subrefl. Subrefl. Feed to  Total", "  Angle    to Feed  Diameter    A      Focal   Subrefl  Length"}, {"  Effect.  Vertex   Subrefl. Subrefl. Subrefl. Feed to  Total", "   f/D     to Feed  Diameter    A      Focal   Subrefl  Length"}}}},
         3,
         {Qty::LM, Qty::DS, Qty::A, Qty::FS, Qty::LS},
         solve_b2, solve_p2},
        // case 3
        {{
            {"       1 Main diameter", Qty::DM,
             {{" Feed diameter:               ", Qty::DF}, {" Main focal length:           ", Qty::FM}, {" Subreflector diameter        ", Qty::DS}}, 3, false,
             {{"   Main    Vertex   Feed to  Subrefl. Subrefl.  Feed    Total", " Diameter  to Feed  Subrefl.    A      Focal   Subtend  Length"}, {nullptr, nullptr}}},
            {"       2 Main focal length", Qty::FM,
             {{" Feed diameter:               ", Qty::DF}, {" Main reflector diameter:     ", Qty::DM}, {" Subreflector diameter:       ", Qty::DS}}, 3, false,
             {{"   Main    Vertex   Feed to  Subrefl. Subrefl.  Feed    Total", "   Focal   to Feed  Subrefl.    A      Focal   Subtend  Length"}, {nullptr, nullptr}}},
            {"       3 Subreflector diameter ", Qty::DS,
             {{" Feed diameter:               ", Qty::DF}, {" Main reflector diameter:     ", Qty::DM}, {" Main focal length:           ", Qty::FM}}, 3, false,
             {{" Subrefl.  Vertex   Feed to  Subrefl. Subrefl.  Feed    Total", " Diameter  to Feed  Subrefl.    A      Focal   Subtend  Length"}, {nullptr, nullptr}}}},
         3,
         {Qty::LM, Qty::LS, Qty::A, Qty::FS, Qty::TE_DEG},
         solve_b3, solve_p3},
        // case 4
        {{
            {"       1 Main diameter", Qty::DM,
             {{" Feed diameter:               ", Qty::DF}, {" Main vertex to feed:         ", Qty::LM}, {" Subreflector diameter        ", Qty::DS}}, 3, false,
             {{"   Main     Focal   Feed to  Subrefl. Subrefl.  Feed    Total", " Diameter   Length  Subrefl.    A      Focal   Subtend  Length"}, {nullptr, nullptr}}},
            {"       2 Main vertex to feed", Qty::LM,
             {{" Feed diameter:               ", Qty::DF}, {" Main reflector diameter:     ", Qty::DM}, {" Subreflector diameter:       ", Qty::DS}}, 3, false,
             {{"  Vertex    Focal   Feed to  Subrefl. Subrefl.  Feed    Total", "  to feed   Length  Subrefl.    A      Focal   Subtend  Length"}, {nullptr, nullptr}}},
            {"       3 Subreflector diameter ", Qty::DS,
             {{" Feed diameter:               ", Qty::DF}, {" Main reflector diameter:     ", Qty::DM}, {" Main vertex to feed          ", Qty::LM}}, 3, false,
             {{" Subrefl.   Focal   Feed to  Subrefl. Subrefl.  Feed    Total", " Diameter   Length  Subrefl.    A      Focal   Subtend  Length"}, {nullptr, nullptr}}}},
         3,
         {Qty::FM, Qty::LS, Qty::A, Qty::FS, Qty::TE_DEG},
         solve_b4, solve_p4},
        // case 5
        {{
            {"       1 Main diameter", Qty::DM,
             {{" Feed diameter:               ", Qty::DF}, {" Subreflector diameter:       ", Qty::DS}}, 2, true,
             {{"   Main     Focal    Vertex  Subrefl. Subrefl. Feed to  Total", " Diameter   Length   to feed    A      Focal   Subrefl  Length"}, {nullptr, nullptr}}},
            {"       2 Subreflector diameter", Qty::DS,
             {{" Feed diameter:               ", Qty::DF}, {" Main reflector diameter:     ", Qty::DM}}, 2, true,
             {{" Subrefl.   Focal    Vertex  Subrefl. Subrefl. Feed to  Total", " Diameter   Length   to feed    A      Focal   Subrefl  Length"}, {nullptr, nullptr}}},
            {"       3 Feed subtended angle ", Qty::TE,
             {{" Feed diameter:               ", Qty::DF}, {" Main reflector diameter:     ", Qty::DM}, {" Subreflector diameter:       ", Qty::DS}}, 3, false,
             {{" Subtend    Focal    Vertex  Subrefl. Subrefl. Feed to  Total", "  Angle     Length   to feed    A      Focal   Subrefl  Length"}, {"  Effect.   Focal    Vertex  Subrefl. Subrefl. Feed to  Total", "   f/D      Length   to feed    A      Focal   Subrefl  Length"}}}},
         3,
         {Qty::FM, Qty::LM, Qty::A, Qty::FS, Qty::LS},
         solve_b5, solve_p5},
        // case 6
        {{
            {"       1 Main diameter", Qty::DM,
             {{" Feed diameter:               ", Qty::DF}, {" Main vertex to feed:         ", Qty::LM}}, 2, true,
             {{"   Main     Focal   Subrefl. Subrefl. Subrefl. Feed to  Total", " Diameter   Length  Diameter    A      Focal   Subrefl  Length"}, {nullptr, nullptr}}},
            {"       2 Main vertex to feed", Qty::LM,
             {{" Feed diameter:               ", Qty::DF}, {" Main reflector diameter:     ", Qty::DM}}, 2, true,
             {{"  Vertex    Focal   Subrefl. Subrefl. Subrefl. Feed to  Total", "  to feed   Length  Diameter    A      Focal   Subrefl  Length"}, {nullptr, nullptr}}},
            {"       3 Feed subtended angle ", Qty::TE,
             {{" Feed diameter:               ", Qty::DF}, {" Main reflector diameter:     ", Qty::DM}, {" Main vertex to feed          ", Qty::LM}}, 3, false,
             {{" Subtend    Focal   Subrefl. Subrefl. Subrefl. Feed to  Total", "  Angle     Length  Diameter    A      Focal   Subrefl  Length"}, {"  Effect.   Focal   Subrefl. Subrefl. Subrefl. Feed to  Total", "   f/D      Length  Diameter    A      Focal   Subrefl  Length"}}}},
         3,
         {Qty::FM, Qty::DS, Qty::A, Qty::FS, Qty::LS},
         solve_b6, solve_p6},
        // case 7
        {{
            {"       1 Main diameter", Qty::DM,
             {{" Feed diameter:               ", Qty::DF}, {" Feed to subreflector:        ", Qty::LS}}, 2, true,
             {{"   Main     Focal    Vertex  Subrefl. Subrefl. Subrefl  Total", " Diameter   Length   to feed    A      Focal   Diameter Length"}, {nullptr, nullptr}}},
            {"       2 Feed to subreflector", Qty::LS,
             {{" Feed diameter:               ", Qty::DF}, {" Main reflector diameter:     ", Qty::DM}}, 2, true,
             {{"  Feed to   Focal    Vertex  Subrefl. Subrefl. Subrefl  Total", "  Subrefl   Length   to feed    A      Focal   Diameter Length"}, {nullptr, nullptr}}},
            {"       3 Feed subtended angle ", Qty::TE,
             {{" Feed diameter:               ", Qty::DF}, {" Main reflector diameter:     ", Qty::DM}, {" Feed to subreflector:        ", Qty::LS}}, 3, false,
             {{" Subtend    Focal    Vertex  Subrefl. Subrefl. Subrefl  Total", "  Angle     Length   to feed    A      Focal   Diameter Length"}, {"  Effect.   Focal    Vertex  Subrefl. Subrefl. Subrefl  Total", "   f/D      Length   to feed    A      Focal   Diameter Length"}}}},
         3,
         {Qty::FM, Qty::LM, Qty::A, Qty::FS, Qty::DS},
         solve_b7, solve_p7}
    }};
