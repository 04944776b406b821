/*
 * Supplies the fixed word lists from which medical records can be put together: places,
 * specialties, people's names, plans, languages and schools. Each list function builds its list on
 * the first call and returns a reference to that one constant object, so threads may call at the
 * same time and pointers into a list hold until the program ends. The tables are tied together by
 * text: specialties name their location types by the exact spelling that locationType() looks up,
 * and both tables share the spellings of many ailments and services. Rename such a text everywhere
 * at once.
 */
#include "Vocabulary.h"

namespace vozurive::service::vocabulary {
namespace {

// Minutes since midnight, the unit of the opening hours below: h(7, 30) is 7 * 60 + 30 = 450 and
// h(24) is 1440, the end of the day. No range is checked, so h(8, 75) gives 555, the same as h(9,
// 15).
constexpr int h(int hour, int minute = 0) { return hour * 60 + minute; }

// Days count from 0 for Sunday to 6 for Saturday. An initializer_list only points to its numbers;
// these are initialised straight from braces at namespace scope, which keeps the numbers alive for
// the whole program, while a list returned from a function's local braces would dangle.
const std::initializer_list<int> weekdays = {1, 2, 3, 4, 5};
const std::initializer_list<int> everyDay = {0, 1, 2, 3, 4, 5, 6};
// A plan made from this list can still add Sunday with hours of its own, as one Pharmacy plan does
// through with(0, ...).
const std::initializer_list<int> mondayToSaturday = {1, 2, 3, 4, 5, 6};

} // namespace

// This name is not in affiliations(), so a caller that wants it among them has to add it.
const char *const medicalGroup = "Reduvazo Medical Group";

// Cities in Los Angeles and Orange County with their position, ZIP code, area code and districts.
// Only the first row names districts; the others end in an empty list, so a caller has to check
// for that before it picks one.
const std::vector<City> &cities()
{
    // Positions hold the longitude first and the latitude second: -118.1937 cannot be a latitude,
    // since those end at -90. Keep that order in new rows, as two swapped numbers would still
    // compile and put the city somewhere else.
    static const std::vector<City> list = {
        {"Long Beach", {-118.1937, 33.7701}, "90802", "562", 30,
         {"Belmont Shore", "Bixby Knolls", "Naples", "Los Altos", "North Long Beach", "Downtown Long Beach",
          "East Village", "Wrigley", "California Heights", "El Dorado Park"}},
        {"Signal Hill", {-118.1678, 33.8044}, "90755", "562", 4, {}},
        {"Lakewood", {-118.1340, 33.8536}, "90712", "562", 6, {}},
        {"Carson", {-118.2820, 33.8317}, "90745", "310", 5, {}},
        {"Torrance", {-118.3406, 33.8358}, "90503", "310", 6, {}},
        {"Downey", {-118.1332, 33.9401}, "90241", "562", 4, {}},
        {"Cerritos", {-118.0648, 33.8583}, "90703", "562", 3, {}},
        {"Seal Beach", {-118.1048, 33.7414}, "90740", "562", 3, {}},
        {"Huntington Beach", {-117.9992, 33.6603}, "92648", "714", 5, {}},
        {"Westminster", {-117.9897, 33.7592}, "92683", "714", 3, {}},
        {"Garden Grove", {-117.9380, 33.7743}, "92840", "714", 4, {}},
        {"Anaheim", {-117.9143, 33.8366}, "92805", "714", 5, {}},
        {"Compton", {-118.2201, 33.8958}, "90220", "310", 3, {}},
        {"Norwalk", {-118.0817, 33.9022}, "90650", "562", 3, {}},
        {"Bellflower", {-118.1170, 33.8817}, "90706", "562", 3, {}},
        {"Paramount", {-118.1598, 33.8894}, "90723", "562", 2, {}},
        {"San Pedro", {-118.2923, 33.7361}, "90731", "310", 3, {}},
        {"Wilmington", {-118.2626, 33.7803}, "90744", "310", 2, {}},
        {"Gardena", {-118.3090, 33.8884}, "90247", "310", 3, {}},
        {"Cypress", {-118.0373, 33.8170}, "90630", "714", 2, {}},
        {"Los Alamitos", {-118.0726, 33.8031}, "90720", "562", 2, {}},
        {"Fountain Valley", {-117.9537, 33.7092}, "92708", "714", 2, {}},
        {"Costa Mesa", {-117.9187, 33.6411}, "92626", "714", 3, {}},
        {"Santa Ana", {-117.8677, 33.7455}, "92701", "714", 4, {}},
        {"Whittier", {-118.0328, 33.9792}, "90601", "562", 3, {}},
        {"Redondo Beach", {-118.3884, 33.8492}, "90277", "310", 3, {}},
        {"Inglewood", {-118.3531, 33.9617}, "90301", "310", 3, {}},
        {"Rancho Palos Verdes", {-118.3870, 33.7445}, "90275", "310", 2, {}},
        {"Fullerton", {-117.9242, 33.8704}, "92832", "714", 3, {}},
        {"Buena Park", {-117.9981, 33.8675}, "90620", "714", 2, {}},
        {"Hawthorne", {-118.3526, 33.9164}, "90250", "310", 2, {}},
        {"South Gate", {-118.2120, 33.9547}, "90280", "323", 2, {}},
        {"Orange", {-117.8531, 33.7879}, "92866", "714", 3, {}},
        {"Irvine", {-117.8265, 33.6846}, "92618", "949", 3, {}},
        {"Newport Beach", {-117.9298, 33.6189}, "92660", "949", 2, {}},
        {"Los Angeles", {-118.2437, 34.0522}, "90012", "213", 4, {}},
        {"Pasadena", {-118.1445, 34.1478}, "91101", "626", 2, {}},
        {"Santa Monica", {-118.4912, 34.0195}, "90401", "310", 2, {}},
    };
    return list;
}

// Medical specialties, each with the doctor's title, the age groups and the location types,
// ailments and services that go with it. A new row needs location type names that exist in
// locationTypes(), as all the names used here do; Laboratory and Pharmacy are named by no
// specialty, so neither can be reached through one. An ailment may stand in several rows: "High
// blood pressure" is in Family Medicine, Internal Medicine, Cardiology and Nephrology, so a way
// back from ailment to specialty has more than one answer.
const std::vector<Specialty> &specialties()
{
    // Values go to fields by position, so neighbours of one type can be swapped without a compile
    // error. This concerns the two flags above all: the first is set only in the first four rows,
    // which have the second set too, while rows such as Dermatology have only the second. Age
    // groups are joined with |, so adults | geriatrics covers both.
    static const std::vector<Specialty> list = {
        {"Family Medicine", "family physician", true, true, allAges, "Family Medicine", "", 14,
         {"Primary Care", "Urgent Care", "Veterans Clinic"},
         {"Diabetes", "High blood pressure", "High cholesterol", "Asthma", "Flu", "Back pain"},
         {"Annual physicals", "Vaccinations", "Well-child visits", "Chronic disease management"}},
        {"Internal Medicine", "internist", true, true, adults | geriatrics, "Internal Medicine", "", 12,
         {"Primary Care", "Veterans Clinic", "Hospital"},
         {"Diabetes", "High blood pressure", "High cholesterol", "COPD", "Thyroid disorders"},
         {"Annual physicals", "Chronic disease management", "Vaccinations"}},
        {"Pediatrics", "pediatrician", true, true, newborns | infants | children | adolescents, "Pediatrics", "", 8,
         {"Pediatrics", "Primary Care"},
         {"Ear infections", "Asthma", "ADHD", "Flu", "Allergies"},
         {"Well-child visits", "Vaccinations", "Sports physicals", "Developmental screening"}},
        {"Geriatric Medicine", "geriatrician", true, true, geriatrics, "Internal Medicine", "Geriatric Medicine", 3,
         {"Primary Care", "Veterans Clinic"},
         {"Memory loss", "Osteoporosis", "Falls", "Incontinence"},
         {"Medication review", "Annual wellness visits", "Dementia care"}},
        {"Obstetrics and Gynecology", "obstetrician-gynecologist", false, true, adolescents | adults,
         "Obstetrics and Gynecology", "", 5, {"Women's Health", "Hospital"},
         {"Pregnancy", "Menopause", "Endometriosis", "Pelvic pain"},
         {"Prenatal care", "Pap smears", "Contraception counseling", "Mammography"}},
        {"Cardiology", "cardiologist", false, false, adults | geriatrics, "Internal Medicine", "Cardiology", 4,
         {"Specialty Care", "Hospital"},
         {"Heart failure", "Atrial fibrillation", "Chest pain", "High blood pressure", "Coronary artery disease"},
         {"Echocardiography", "Stress testing", "Cardiac rehabilitation", "Holter monitoring"}},
        {"Dermatology", "dermatologist", false, true, children | adolescents | adults | geriatrics, "Dermatology", "",
         3, {"Specialty Care"},
         {"Acne", "Eczema", "Psoriasis", "Skin cancer", "Rosacea"},
         {"Skin cancer screening", "Mohs surgery", "Skin biopsies"}},
        {"Endocrinology", "endocrinologist", false, false, adolescents | adults | geriatrics, "Internal Medicine",
         "Endocrinology", 2, {"Specialty Care"},
         {"Diabetes", "Thyroid disorders", "Osteoporosis", "Obesity"},
         {"Diabetes education", "Insulin pump management", "Thyroid ultrasound"}},
        {"Gastroenterology", "gastroenterologist", false, false, adults | geriatrics, "Internal Medicine",
         "Gastroenterology", 3, {"Specialty Care", "Ambulatory Surgery Center", "Hospital"},
         {"Acid reflux", "Crohn's disease", "Irritable bowel syndrome", "Liver disease"},
         {"Colonoscopy", "Upper endoscopy", "Liver elastography"}},
        {"Neurology", "neurologist", false, false, adolescents | adults | geriatrics, "Neurology", "", 3,
         {"Specialty Care", "Hospital"},
         {"Migraine", "Epilepsy", "Multiple sclerosis", "Parkinson's disease", "Stroke"},
         {"EEG", "EMG", "Botox for migraine"}},
        {"Hematology and Oncology", "oncologist", false, false, adults | geriatrics, "Internal Medicine",
         "Hematology and Oncology", 2, {"Specialty Care", "Hospital"},
         {"Breast cancer", "Lung cancer", "Lymphoma", "Anemia"},
         {"Chemotherapy", "Infusion therapy", "Genetic counseling"}},
        {"Orthopedic Surgery", "orthopedic surgeon", false, true, children | adolescents | adults | geriatrics,
         "Orthopedic Surgery", "", 3, {"Specialty Care", "Ambulatory Surgery Center", "Hospital"},
         {"Knee pain", "Hip pain", "Fractures", "Arthritis", "Sports injuries"},
         {"Joint replacement", "Arthroscopy", "Fracture care"}},
        {"Sports Medicine", "sports medicine physician", false, true, children | adolescents | adults,
         "Family Medicine", "Sports Medicine", 2, {"Specialty Care", "Physical Therapy"},
         {"Sports injuries", "Sprains", "Tendonitis", "Concussion"},
         {"Sports physicals", "Joint injections", "Physical therapy"}},
        {"Psychiatry", "psychiatrist", false, true, adolescents | adults | geriatrics, "Psychiatry", "", 3,
         {"Specialty Care", "Veterans Clinic"},
         {"Depression", "Anxiety", "Bipolar disorder", "PTSD", "ADHD"},
         {"Medication management", "Psychotherapy", "Telepsychiatry"}},
        {"Pulmonology", "pulmonologist", false, false, adults | geriatrics, "Internal Medicine",
         "Pulmonary and Critical Care", 2, {"Specialty Care", "Hospital"},
         {"Asthma", "COPD", "Sleep apnea", "Pneumonia"},
         {"Pulmonary function testing", "Sleep studies", "Bronchoscopy"}},
        {"Nephrology", "nephrologist", false, false, adults | geriatrics, "Internal Medicine", "Nephrology", 2,
         {"Dialysis Center", "Specialty Care"},
         {"Chronic kidney disease", "Kidney stones", "High blood pressure"},
         {"Dialysis", "Kidney transplant evaluation"}},
        {"Rheumatology", "rheumatologist", false, false, adults | geriatrics, "Internal Medicine", "Rheumatology",
         1, {"Specialty Care"},
         {"Rheumatoid arthritis", "Lupus", "Gout", "Arthritis"},
         {"Joint injections", "Infusion therapy"}},
        {"Urology", "urologist", false, false, adults | geriatrics, "Urology", "", 2,
         {"Specialty Care", "Ambulatory Surgery Center"},
         {"Kidney stones", "Incontinence", "Prostate cancer", "Urinary tract infections"},
         {"Vasectomy", "Cystoscopy", "Prostate biopsy"}},
        {"Ophthalmology", "ophthalmologist", false, false, children | adolescents | adults | geriatrics,
         "Ophthalmology", "", 2, {"Specialty Care", "Ambulatory Surgery Center"},
         {"Cataracts", "Glaucoma", "Macular degeneration", "Diabetic retinopathy"},
         {"Cataract surgery", "Eye exams", "Laser vision correction"}},
        {"Otolaryngology", "ear, nose and throat specialist", false, false,
         children | adolescents | adults | geriatrics, "Otolaryngology", "", 2,
         {"Specialty Care", "Ambulatory Surgery Center"},
         {"Sinusitis", "Hearing loss", "Tonsillitis", "Ear infections"},
         {"Hearing tests", "Sinus surgery", "Allergy testing"}},
        {"Allergy and Immunology", "allergist", false, false, infants | children | adolescents | adults | geriatrics,
         "Pediatrics", "Allergy and Immunology", 1, {"Specialty Care"},
         {"Allergies", "Asthma", "Food allergies", "Eczema"},
         {"Allergy testing", "Allergy shots"}},
        {"General Surgery", "general surgeon", false, false, adolescents | adults | geriatrics, "General Surgery", "",
         2, {"Hospital", "Ambulatory Surgery Center"},
         {"Hernia", "Gallstones", "Appendicitis"},
         {"Hernia repair", "Laparoscopic surgery", "Gallbladder removal"}},
        {"Emergency Medicine", "emergency physician", false, true, allAges, "Emergency Medicine", "", 3,
         {"Hospital", "Urgent Care"},
         {"Fractures", "Chest pain", "Flu", "Cuts and wounds"},
         {"Stitches", "X-ray", "IV fluids"}},
        {"Physical Medicine and Rehabilitation", "physiatrist", false, false, adolescents | adults | geriatrics,
         "Physical Medicine and Rehabilitation", "", 1, {"Physical Therapy", "Specialty Care"},
         {"Back pain", "Stroke", "Spinal cord injury"},
         {"Physical therapy", "Occupational therapy", "Nerve conduction studies"}},
        {"Radiology", "radiologist", false, false, allAges, "Diagnostic Radiology", "", 2, {"Imaging", "Hospital"},
         {"Fractures", "Breast cancer"},
         {"MRI", "CT scan", "Mammography", "Ultrasound", "X-ray"}},
        {"Infectious Disease", "infectious disease specialist", false, false, adolescents | adults | geriatrics,
         "Internal Medicine", "Infectious Disease", 1, {"Hospital", "Specialty Care"},
         {"HIV", "Hepatitis C", "Pneumonia", "Urinary tract infections"},
         {"Travel medicine", "PrEP", "Antibiotic infusion"}},
        {"Pediatric Cardiology", "pediatric cardiologist", false, false,
         newborns | infants | children | adolescents, "Pediatrics", "Pediatric Cardiology", 1,
         {"Pediatrics", "Specialty Care"},
         {"Congenital heart disease", "Heart murmurs"},
         {"Echocardiography", "Holter monitoring"}},
        {"Podiatry", "podiatrist", false, false, adolescents | adults | geriatrics, "Podiatric Medicine and Surgery",
         "", 1, {"Specialty Care"},
         {"Foot pain", "Diabetic foot ulcers", "Plantar fasciitis", "Bunions"},
         {"Diabetic foot care", "Custom orthotics"}},
    };
    return list;
}

// Kinds of places with their opening hours, services, ailments and name patterns. Every row has at
// least one weekly plan and one name pattern, so a pick from either finds something; keep that in
// new rows. Services and ailments may be empty, as in Specialty Care, the only row whose patterns
// hold {specialty} besides {area}. The placeholders are plain text here and have to be filled by
// the user of a pattern: "{area} Urgent Care" with Naples becomes "Naples Urgent Care".
const std::vector<LocationType> &locationTypes()
{
    // Plans combine a set of days that share their hours with single days of their own: the third
    // Primary Care plan is 480 to 1020 minutes from Monday to Friday and 540 to 780 on Saturday.
    // Hospital runs from 0 to 1440 on all seven days, so it closes at the midnight that ends the
    // day, not at 23:59. The four fractions near the end of a row lie between 0 and 1, and only
    // their order tells them apart.
    static const std::vector<LocationType> list = {
        {"Primary Care", "Clinic", 26,
         {WeeklyHours::on(weekdays, h(8), h(17)), WeeklyHours::on(weekdays, h(7, 30), h(18)),
          WeeklyHours::on(weekdays, h(8), h(17)).with(6, DayHours{h(9), h(13)})},
         {"Annual physicals", "Vaccinations", "Chronic disease management", "Flu shots"},
         {"Diabetes", "High blood pressure", "Flu", "Asthma"},
         {"{area} Family Medical Center", "{area} Primary Care", "{area} Community Clinic"},
         0.1, 0.1, 0.45, 0.05, {}},
        {"Urgent Care", "Clinic", 12,
         {WeeklyHours::on(everyDay, h(8), h(20)), WeeklyHours::on(everyDay, h(8), h(22)),
          WeeklyHours::on(everyDay, h(9), h(21))},
         {"X-ray", "Stitches", "Flu shots", "COVID-19 testing", "Sports physicals"},
         {"Flu", "Sprains", "Cuts and wounds", "Urinary tract infections", "Fever"},
         {"{area} Urgent Care", "{area} Express Care"},
         1.0, 0.7, 0.6, 0.8, {}},
        {"Specialty Care", "Clinic", 18,
         {WeeklyHours::on(weekdays, h(8), h(17)), WeeklyHours::on(weekdays, h(8, 30), h(17, 30))},
         {},
         {},
         {"{area} {specialty} Center", "{area} {specialty} Associates"},
         0.0, 0.2, 0.3, 0.0, {}},
        {"Imaging", "Diagnostics", 6,
         {WeeklyHours::on(weekdays, h(7), h(19)).with(6, DayHours{h(8), h(14)})},
         {"MRI", "CT scan", "Mammography", "Ultrasound", "X-ray", "Bone density scan"},
         {"Fractures", "Breast cancer"},
         {"{area} Imaging Center", "{area} Radiology"},
         0.3, 1.0, 0.0, 0.0, {}},
        {"Laboratory", "Diagnostics", 7,
         {WeeklyHours::on(weekdays, h(6, 30), h(17)).with(6, DayHours{h(7), h(12)})},
         {"Blood draws", "Urine tests", "Glucose testing", "COVID-19 testing"},
         {"Diabetes", "High cholesterol", "Anemia"},
         {"{area} Lab Services", "Coastal Diagnostic Laboratory - {area}"},
         0.9, 0.0, 1.0, 0.3, {}},
        {"Hospital", "Hospital", 4,
         {WeeklyHours::on(everyDay, 0, h(24))},
         {"Emergency care", "Surgery", "Labor and delivery", "MRI", "CT scan", "Blood draws"},
         {"Chest pain", "Stroke", "Fractures", "Pneumonia"},
         {"{area} Medical Center", "{area} Community Hospital"},
         1.0, 1.0, 1.0, 0.0, {"Emergency"}},
        {"Pediatrics", "Clinic", 6,
         {WeeklyHours::on(weekdays, h(8), h(17)).with(6, DayHours{h(9), h(12)})},
         {"Well-child visits", "Vaccinations", "Sports physicals", "Developmental screening"},
         {"Ear infections", "Asthma", "Flu", "Allergies"},
         {"{area} Children's Clinic", "{area} Pediatrics"},
         0.15, 0.05, 0.3, 0.1, {}},
        {"Women's Health", "Clinic", 5,
         {WeeklyHours::on(weekdays, h(8), h(17))},
         {"Prenatal care", "Mammography", "Pap smears", "Contraception counseling"},
         {"Pregnancy", "Menopause", "Pelvic pain"},
         {"{area} Women's Health Center", "{area} Women's Care"},
         0.0, 0.5, 0.4, 0.0, {}},
        {"Pharmacy", "Pharmacy", 8,
         {WeeklyHours::on(everyDay, h(9), h(21)), WeeklyHours::on(mondayToSaturday, h(8), h(22)).with(0, DayHours{h(10), h(18)})},
         {"Prescriptions", "Flu shots", "Vaccinations", "Medication review"},
         {"Flu", "Allergies"},
         {"{area} Pharmacy", "Harbor Drug - {area}"},
         1.0, 0.0, 0.0, 0.0, {}},
        {"Physical Therapy", "Rehabilitation", 3,
         {WeeklyHours::on(weekdays, h(7), h(19))},
         {"Physical therapy", "Occupational therapy", "Sports rehabilitation"},
         {"Back pain", "Sports injuries", "Arthritis"},
         {"{area} Physical Therapy", "{area} Rehabilitation Center"},
         0.0, 0.0, 0.0, 0.0, {}},
        {"Dialysis Center", "Specialty", 2,
         {WeeklyHours::on(mondayToSaturday, h(5), h(21))},
         {"Dialysis", "Home dialysis training", "Kidney care education"},
         {"Chronic kidney disease"},
         {"{area} Dialysis Center", "{area} Kidney Care"},
         0.0, 0.0, 1.0, 0.0, {}},
        {"Ambulatory Surgery Center", "Surgery", 2,
         {WeeklyHours::on(weekdays, h(6), h(16))},
         {"Outpatient surgery", "Colonoscopy", "Cataract surgery", "Arthroscopy"},
         {"Cataracts", "Hernia", "Knee pain"},
         {"{area} Surgery Center", "{area} Outpatient Surgery"},
         0.0, 0.3, 0.5, 0.0, {}},
        {"Veterans Clinic", "Clinic", 0,
         {WeeklyHours::on(weekdays, h(8), h(16, 30))},
         {"Primary care", "Mental health care", "Vaccinations"},
         {"PTSD", "Depression", "Diabetes"},
         {"{area} Veterans Clinic"},
         0.0, 0.2, 0.5, 0.0, {"Primary Care"}},
    };
    return list;
}

// Looks a type up by its exact name, letter case included: "Primary Care" is found, but "Primary
// care", a service in the Veterans Clinic row, is not. The scan returns the first row that fits,
// so the names have to stay distinct for every row to be reachable.
const LocationType *locationType(const std::string &name)
{
    // The loop variable has to be a reference: its address is returned, and a copy would be gone
    // when the function ends.
    for (const LocationType &type : locationTypes()) {
        if (name == type.name)
            return &type;
    }
    // An unknown name is not reported as an error, so callers must test the pointer before they
    // read through it.
    return nullptr;
}

// Accented letters, as in "Sofía", take more than one byte in UTF-8, so the length of a text is
// not its number of letters, and cutting at a byte position can split one. A hyphenated name such
// as "Soo-jin" is one entry.
const std::vector<const char *> &femaleFirstNames()
{
    // The elements point to string literals, which live for the whole program, so an entry can be
    // kept without copying its text.
    static const std::vector<const char *> list = {
        "Maria", "Jennifer", "Linda", "Mei", "Priya", "Thi", "Soo-jin", "Fatima", "Ana", "Sofía", "Chloé", "Emily",
        "Sarah", "Jessica", "Ashley", "Michelle", "Yuki", "Aisha", "Grace", "Hannah", "Olivia", "Isabel", "Lucía",
        "Ngoc", "Anh", "Min-ji", "Leila", "Nadia", "Rachel", "Laura", "Karen", "Patricia", "Elizabeth", "Catherine",
        "Renée", "Zoë", "Daniela", "Gabriela", "Lauren", "Victoria",
    };
    return list;
}

// No name here is also in femaleFirstNames(), so a first name alone tells which list it came from.
// Nothing ties the two lists together position by position.
const std::vector<const char *> &maleFirstNames()
{
    static const std::vector<const char *> list = {
        "James", "Robert", "Michael", "David", "José", "Luis", "Wei", "Hiroshi", "Raj", "Minh", "Jae-won", "Omar",
        "Ahmed", "Daniel", "Matthew", "Andrew", "Joshua", "Christopher", "Kevin", "Brian", "Eric", "Steven",
        "Thomas", "Anthony", "Carlos", "Miguel", "Juan", "Tuan", "Sanjay", "Arjun", "Samuel", "Benjamin", "Nathan",
        "Gabriel", "Jonathan", "Richard", "Paul", "Mark", "Andrés", "François",
    };
    return list;
}

// One list for everybody, unlike the first names. "Grace", "James", "Thomas" and "Paul" are also
// first names and "Lee" and "Kim" also last names, so free combination can repeat a name, as in
// "James James Lee".
const std::vector<const char *> &middleNames()
{
    static const std::vector<const char *> list = {
        "Anne", "Marie", "Lynn", "Rose", "Elena", "James", "Lee", "Ray", "Alan", "Joseph", "Thomas", "Grace",
        "Kim", "Jean", "Paul", "Ming",
    };
    return list;
}

// Many names keep their accented spelling, so "garcia" finds "García" only when both sides are
// folded to plain letters first. Each name stands once, which gives common and rare ones the same
// chance in a uniform pick.
const std::vector<const char *> &lastNames()
{
    static const std::vector<const char *> list = {
        "García", "Nguyễn", "Peña", "Muñoz", "Sánchez", "Ramírez", "Hernández", "Gómez", "Martínez", "López",
        "Pérez", "Rodríguez", "González", "Smith", "Johnson", "Williams", "Brown", "Jones", "Miller", "Davis",
        "Wilson", "Anderson", "Taylor", "Thomas", "Moore", "Jackson", "Martin", "Lee", "Thompson", "White", "Harris",
        "Clark", "Lewis", "Robinson", "Walker", "Young", "Allen", "King", "Wright", "Scott", "Hill", "Green",
        "Adams", "Baker", "Nelson", "Carter", "Mitchell", "Roberts", "Turner", "Phillips", "Campbell", "Parker",
        "Evans", "Edwards", "Collins", "Stewart", "Morris", "Reed", "Cook", "Morgan", "Bell", "Murphy", "Bailey",
        "Cooper", "Richardson", "Cox", "Howard", "Ward", "Torres", "Peterson", "Gray", "James", "Watson", "Brooks",
        "Kelly", "Sanders", "Price", "Bennett", "Wood", "Ross", "Chen", "Wang", "Zhang", "Liu", "Kim", "Park",
        "Choi", "Tran", "Le", "Pham", "Patel", "Shah", "Singh", "Kumar", "Tanaka", "Yamamoto", "Sato", "Khan",
        "Haddad", "Petrosyan", "Hakobyan", "Sok", "Chea", "Reyes", "Cruz", "Santos", "Dubois", "Müller", "Ortiz",
        "Morales", "Flores", "Rivera", "Vargas", "Castillo", "Jiménez", "Ruiz", "Álvarez", "Romero",
    };
    return list;
}

// Street names without house number or city. The list does not say which cities a street runs
// through, so combining it freely with cities() can give addresses that do not exist. "Broadway"
// has no closing word such as Avenue or Street, so code cannot rely on one.
const std::vector<const char *> &streets()
{
    static const std::vector<const char *> list = {
        "Atlantic Avenue", "Long Beach Boulevard", "Pacific Coast Highway", "Bellflower Boulevard", "Carson Street",
        "Spring Street", "Wardlow Road", "Anaheim Street", "Ocean Boulevard", "Broadway", "Cherry Avenue",
        "Lakewood Boulevard", "Del Amo Boulevard", "Artesia Boulevard", "Willow Street", "Studebaker Road",
        "Palo Verde Avenue", "Main Street", "Beach Boulevard", "Harbor Boulevard", "Hawthorne Boulevard",
        "Sepulveda Boulevard", "Western Avenue", "Katella Avenue", "Lincoln Avenue", "Orangethorpe Avenue",
        "Florence Avenue", "Imperial Highway", "Firestone Boulevard", "Alondra Boulevard",
    };
    return list;
}

// Plans of one insurer that differ only in their network type, such as PPO and HMO, are separate
// entries, so a plan has to be matched by its full name and not by the insurer's.
const std::vector<const char *> &insurancePlans()
{
    static const std::vector<const char *> list = {
        "Medicare", "Medi-Cal", "Medicare Advantage HMO", "Covered California Bronze", "Covered California Silver",
        "Covered California Gold", "TRICARE", "Pacific Shore Health PPO", "Pacific Shore Health HMO",
        "Golden Bay Insurance PPO", "Golden Bay Insurance EPO", "Harborview Health Plan", "Sunrise Benefits PPO",
        "Coastline Care HMO", "Meridian Health Choice", "Reduvazo Health Plan",
    };
    return list;
}

// English is not in the list, so a caller that wants it has to add it.
const std::vector<const char *> &otherLanguages()
{
    // The repeated Spanish entries act as a weight: a uniform pick gives Spanish in 5 of 20 cases,
    // 25 percent, and each other language in 1 of 20, 5 percent. Without the repeats Spanish would
    // drop to 1 in 16. Several picks can return the same language, so a caller that needs
    // different ones has to compare them.
    static const std::vector<const char *> list = {
        "Spanish", "Spanish", "Spanish", "Spanish", "Spanish", "Mandarin", "Cantonese", "Vietnamese", "Korean",
        "Tagalog", "Khmer", "Japanese", "Armenian", "Farsi", "Russian", "Hindi", "Arabic", "Portuguese", "French",
        "American Sign Language",
    };
    return list;
}

// With four entries, a draw of different groups can give four at most.
const std::vector<const char *> &affiliations()
{
    static const std::vector<const char *> list = {
        "Harbor Coast Medical Associates", "Seaside Independent Physicians", "Pacific Gateway Health Partners",
        "Long Beach Community Physicians",
    };
    return list;
}

// Kept apart from osteopathicSchools() because the two kinds of school lead to different degrees
// in the United States, M.D. and D.O., so the list has to fit the doctor's degree. One entry is in
// Spanish, so a search for "Medicine" does not find them all.
const std::vector<const char *> &medicalSchools()
{
    static const std::vector<const char *> list = {
        "Pacific Coast University School of Medicine", "Harbor State College of Medicine",
        "Sierra Vista University School of Medicine", "Coastal Valley Health Sciences University",
        "Mission Bay School of Medicine", "Great Lakes University Medical School",
        "Atlantic University School of Medicine", "Universidad Central del Valle Facultad de Medicina",
    };
    return list;
}

// Each name contains "College of Osteopathic Medicine", and none of them is in medicalSchools().
const std::vector<const char *> &osteopathicSchools()
{
    static const std::vector<const char *> list = {
        "Golden State College of Osteopathic Medicine", "Western Plains College of Osteopathic Medicine",
        "Desert Ridge University College of Osteopathic Medicine",
    };
    return list;
}

// These are free-standing names, not built from the Hospital patterns in locationTypes(), so a
// hospital named here need not exist as a location.
const std::vector<const char *> &teachingHospitals()
{
    static const std::vector<const char *> list = {
        "Long Beach Harbor Medical Center", "Mesa Verde University Medical Center", "Bayside Children's Hospital",
        "Orange Coast Regional Medical Center", "St. Brendan's Hospital", "Valley View University Hospital",
        "Pacific Veterans Medical Center", "Metropolitan General Hospital",
    };
    return list;
}

// "Coastal Valley Health Sciences University" is also in medicalSchools() with the same spelling,
// so a school's name alone does not tell which list it came from.
const std::vector<const char *> &nursingSchools()
{
    static const std::vector<const char *> list = {
        "Pacific Coast University School of Nursing", "Harbor State University", "Coastal Valley Health Sciences University",
    };
    return list;
}

} // namespace vozurive::service::vocabulary
