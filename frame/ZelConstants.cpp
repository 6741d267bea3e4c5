/*
 * Builds the constant tables and answers the few values that depend on settings or platform. The
 * solar terms live in one compile-time table, from which the name list and the explanation list
 * are both generated during static initialisation, so entry i of one always belongs to entry i of
 * the other. The city lists are plain literals. Paths, the introduction address and the platform
 * name are worked out on each call instead, from the engine's application and settings objects.
 */
#include "frame/ZelConstants.h"

#include <cstddef>

#include "engine/core/Settings.h"

namespace zel {

namespace {

// One row of the table. The texts are fragments that SolarTermExplanations joins, so their
// punctuation has to match what it adds: leadIn has no closing mark because the verb and the term
// follow it directly.
struct SolarTerm {
    const char* term;
    const char* saying;  // shown after the term, quotation marks included
    const char* leadIn;  // when the term comes
    const char* about;   // sentences about the term, after its name; only 小寒 has them yet
};

// In calendar order from January.
constexpr SolarTerm kSolarTerms[] = {
    {"小寒", "“小寒已近手难舒，终日掩门深闭庐。”", "中国在每年1月6日前后", "这一节气也标志着中国气候开始进入一年中最寒冷的时段。小寒节气中有一项重要的民俗就是吃腊八粥。"},
    {"大寒", "“大寒已过腊来时，万物那逃出入机。”", "中国在每年1月20日左右", ""},
    {"立春", "“寒随一夜去，春逐五更来。”", "中国在每年的公历2月4日左右", ""},
    {"雨水", "“春雨贵如油”。", "中国在每年2月18日或19日", ""},
    {"惊蛰", "“一阵催花雨，数声惊蛰雷。”", "中国在每年3月5日左右", ""},
    {"春分", "“吃了春分饭，一天长一线。”", "中国在每年3月20日或21日", ""},
    {"清明", "“燕子来时新社，梨花落后清明。”", "中国在每年4月5日前后", ""},
    {"谷雨", "“帆得樵风送，春逢谷雨晴。”", "中国在每年4月20日或21日", ""},
    {"立夏", "“立夏前后，种瓜点豆。”", "中国在每年5月5日或6日", ""},
    {"小满", "“小满小满，麦粒渐满。”", "中国在每年5月21日前后", ""},
    {"芒种", "“芒种芒种，连收带种。”", "中国在每年6月6日前后", ""},
    {"夏至", "“昼晷已云极，宵漏自此长。”", "中国在每年6月21日或22日", ""},
    {"小暑", "“小暑过，一日热三分。”", "中国在每年7月7日或8日", ""},
    {"大暑", "“小暑大暑，上蒸下煮。”", "中国在每年7月22日或23日", ""},
    {"立秋", "“立秋之日凉风至。”", "中国在每年8月7日、8日或9日", ""},
    {"处暑", "“三伏适已过，骄阳化为霖。”", "中国在每年8月23日或24日", ""},
    {"白露", "“蒹葭苍苍，白露为霜。”", "中国在每年9月8日前后", ""},
    {"秋分", "“燕将明日去，秋向此时分。”", "中国在每年9月23日前后", ""},
    {"寒露", "“袅袅凉风动，凄凄寒露零。”", "中国在每年10月8日或9日", ""},
    {"霜降", "“霜降三旬后，蓂馀一叶秋。”", "中国在每年10月23日前后", ""},
    {"立冬", "“黄花独带露，红叶已随风。”", "中国在每年11月7日或8日", ""},
    {"小雪", "“久雨重阳后，清寒小雪前。”", "中国在每年11月22日或23日", ""},
    {"大雪", "“小雪封山，大雪封河。”", "中国在每年12月7日或8日", ""},
    {"冬至", "“天时人事日相催，冬至阳生春又来。”", "中国在每年12月22日左右", ""},
};
constexpr std::size_t kSolarTermCount = sizeof(kSolarTerms) / sizeof(kSolarTerms[0]);
// SeasonColour picks by row number, so a row added or dropped would shift every later term into a
// wrong season. This stops the build when the count changes, but it does not notice rows that are
// swapped.
static_assert(kSolarTermCount == 24);

// Spring from 立春 to 谷雨, summer from 立夏 to 大暑, autumn from 立秋 to 霜降, winter from 立冬
// through the year's end to 大寒.
const char* SeasonColour(std::size_t index) {
    // Both ends are included: 2 is 立春 and 7 is 谷雨, six terms in all, and the next two ranges are
    // six long as well. Winter is whatever remains, rows 20 to 23 and 0 to 1, because it runs
    // across the end of the table.
    if (index >= 2 && index <= 7) return "#00ffcc";
    if (index >= 8 && index <= 13) return "#ff5050";
    if (index >= 14 && index <= 19) return "#ffcc00";
    return "#00ace6";
}

std::vector<std::string> SolarTermNames() {
    std::vector<std::string> names;
    for (const SolarTerm& t : kSolarTerms) names.emplace_back(t.term);
    return names;
}

// Composes each text from two parts with an empty line between them: the term and its saying
// wholly in the season's colour, then a sentence in which only the quoted term is coloured. For
// row 0 the colour is #00ace6 and the second part reads 中国在每年1月6日前后迎“小寒”。 followed by the
// sentences about it.
std::vector<std::string> SolarTermExplanations() {
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < kSolarTermCount; ++i) {
        const SolarTerm& t = kSolarTerms[i];
        const std::string colour = SeasonColour(i);
        std::string text = "<color=" + colour + ">" + t.term + "：" + t.saying + "</color>";
        text += "\n\n";
        // The first piece is made a std::string because two character pointers cannot be joined
        // with +. Where about is empty the text simply ends at the full stop.
        text += std::string(t.leadIn) + "迎<color=" + colour + ">“" + t.term + "”</color>" + "。" + t.about;
        texts.push_back(std::move(text));
    }
    return texts;
}

}  // namespace

// Bullet i stands at index i, counted from 0, so valid indices are 0 to 9 and a caller with more
// items has to stop or check first.
const std::vector<std::string> ZelConstants::kNumberedBullets = {
    "➊", "➋", "➌", "➍", "➎", "➏", "➐", "➑", "➒", "➓",
};

// The rows are compile-time constants and the functions read nothing else, so these two lists do
// not depend on the initialisation order of other source files.
const std::vector<std::string> ZelConstants::solarTermsList = SolarTermNames();
const std::vector<std::string> ZelConstants::solarTermsExplanationList = SolarTermExplanations();

// An entry is only its displayed name, with no id or code beside it, so the exact spelling is all
// that tells one city from another.
const std::vector<std::string> ZelConstants::kGuessPictureChineseCandidateCities = {
    "上海", "北京", "重庆", "天津", "南京", "苏州", "无锡", "常州", "南通", "徐州", "扬州", "镇江", "泰州", "盐城", "连云港",
    "淮安", "宿迁", "广州", "深圳", "佛山", "东莞", "珠海", "惠州", "中山", "江门", "汕头", "肇庆", "湛江", "揭阳", "杭州", "宁波",
    "温州", "嘉兴", "绍兴", "金华", "台州", "湖州", "青岛", "济南", "烟台", "潍坊", "济宁", "淄博", "临沂", "威海", "厦门", "福州",
    "泉州", "漳州", "宁德", "龙岩", "莆田", "石家庄", "唐山", "保定", "廊坊", "沧州", "邯郸", "长沙", "岳阳", "衡阳", "株洲",
    "郑州", "洛阳", "南阳", "新乡", "合肥", "芜湖", "滁州", "阜阳", "南昌", "赣州", "九江", "上饶", "成都", "绵阳", "宜宾", "武汉",
    "宜昌", "襄阳", "南宁", "桂林", "柳州", "西安", "咸阳", "大连", "沈阳", "贵阳", "遵义", "呼和浩特", "鄂尔多斯", "海口", "三亚",
    "昆明", "哈尔滨", "长春", "太原", "乌鲁木齐", "兰州", "银川",
};

// Some entries differ by a single character, such as 金斯顿 and 金斯敦; they are separate entries, not
// spellings to be merged.
const std::vector<std::string> ZelConstants::kGuessPictureNonChineseCandidateCountries = {
    "东京", "伦敦", "纽约", "巴黎", "新加坡", "洛杉矶", "波士顿", "首尔", "旧金山", "休斯顿", "柏林", "芝加哥", "斯德哥尔摩", "迪拜",
    "多伦多", "慕尼黑", "维也纳", "悉尼", "马德里", "阿姆斯特丹", "西雅图", "达拉斯", "墨尔本", "蒙特利尔", "亚特兰大", "巴塞罗那", "米兰",
    "温哥华", "哥本哈根", "迈阿密", "华盛顿特区", "费城", "奥斯陆", "大阪", "都柏林", "圣地亚哥", "布里斯班", "赫尔辛基", "特拉维夫", "汉堡",
    "丹佛", "波特兰", "奥斯汀", "拉斯维加斯", "底特律", "罗马", "布鲁塞尔", "纽瓦克", "巴尔的摩", "伊斯坦布尔", "苏黎世", "凤凰城", "奥克兰",
    "奥兰多", "布拉格", "里斯本", "墨西哥城", "布宜诺斯艾利斯", "珀斯", "京都", "巴塞尔", "雅典", "法兰克福", "坦帕", "明尼阿波利斯", "匹兹堡",
    "圣安东尼奥", "里弗赛德", "阿布扎比", "莫斯科", "布达佩斯", "波尔图", "圣保罗", "名古屋", "杜塞尔多夫", "横滨", "魁北克", "斯图加特",
    "曼彻斯特", "鹿特丹", "里昂", "华沙", "夏洛特", "纳什维尔", "克利夫兰", "哥德堡", "圣安娜", "辛辛那提", "堪萨斯城", "科隆", "日内瓦",
    "劳德代尔堡", "阿德莱德", "塔林", "爱丁堡", "新奥尔良", "孟买", "檀香山", "里约热内卢", "釜山", "哈密尔顿", "格拉斯哥", "圣路易斯",
    "伯明翰", "密尔沃基", "普罗维登斯", "利物浦", "路易斯维尔", "奥尔巴尼", "哥伦布", "马尔默", "孟菲斯", "那不勒斯", "渥太华", "纽伦堡",
    "福冈", "卡尔加里", "海牙", "诺福克", "罗切斯特", "文图拉", "萨尔茨堡", "佛罗伦萨", "汉诺威", "埃森", "哈利法克斯", "莱比锡", "布里斯托尔",
    "都灵", "布加勒斯特", "仁川", "安特卫普", "罗利", "阿尔伯克基", "查尔斯顿", "安阿伯", "曼谷", "札幌", "德累斯顿", "印第安纳波利斯",
    "埃德蒙顿", "卢塞恩", "阿伦敦", "乌得勒支", "盐湖城", "贝尔法斯特", "伯尔尼", "哈特福德", "杰克逊维尔", "马赛", "水牛城", "塔尔萨", "尼斯",
    "多哈", "吉隆坡", "圣彼得堡", "堪培拉", "惠灵顿", "多特蒙德", "杜伊斯堡", "雷克雅未克", "博尔德", "毕尔巴鄂", "诺丁汉", "谢菲尔德",
    "里士满", "安克雷奇", "诺克斯维尔", "科罗拉多斯普林斯", "威尼斯", "德里", "波恩", "广岛", "不来梅", "曼海姆-海德堡", "卡尔斯鲁厄", "温尼伯",
    "亚琛", "埃因霍温", "索菲亚", "卡迪夫", "纽卡斯尔", "大急流城", "图卢兹", "利兹", "瓦伦西亚", "格林斯伯勒", "俄克拉何马城", "波尔多",
    "奥马哈", "卢森堡", "南特", "班加罗尔", "锡拉丘兹", "科珀斯克里斯蒂", "埃尔帕索", "代顿", "图森", "萨瓦纳", "博伊西", "沙迦",
    "克赖斯特彻奇", "大邱", "黄金海岸", "格拉茨", "林茨", "卡托维兹", "莱克星顿", "查塔努加", "鹿儿岛", "乌珀塔尔", "弗罗茨瓦夫", "麦迪逊",
    "托莱多", "阿克伦", "蒙彼利埃", "温斯顿-塞勒姆", "格林维尔", "斯特拉斯堡", "绿湾", "奥登塞", "巴吞鲁日", "马拉加", "里尔", "得梅因",
    "博洛尼亚", "斯普林菲尔德", "兰开斯特", "威奇托", "小石城", "哥伦比亚", "里诺", "弗雷斯诺", "斯托克顿", "雅加达", "基奇纳", "格但斯克",
    "帕多瓦", "维罗纳", "波哥大", "长崎", "博鸿", "吉朗", "里加", "蒙哥马利", "克拉科夫", "考文垂", "塔拉哈西", "塞维利亚", "杰克逊",
    "夏洛茨维尔", "罗阿诺克", "根特", "斯波坎", "林肯", "贝克斯菲尔德", "莫德斯托", "安卡拉", "奥古斯塔", "塞萨洛尼基", "开罗", "基尔", "伦敦",
    "布里奇波特", "萨格勒布", "海法", "大田", "霍巴特", "摩德纳", "开普敦", "川崎", "蔚山", "高雄", "水原", "布尔诺", "巴斯和东北萨默塞特",
    "的里雅斯特", "列日", "伊兹密尔", "海得拉巴", "金奈", "麦德林", "安塔利亚", "蒙克顿", "南安普敦", "锡达拉皮兹", "金斯顿", "格拉纳达",
    "鲁汶", "格勒诺布尔", "吉达", "威尔明顿", "潘普洛纳", "希洪", "耶路撒冷", "浦那", "约翰内斯堡", "马尼拉", "利马", "皇后镇", "苏福尔斯",
    "维尔纽斯", "博兹曼", "雷恩", "圣艾蒂安", "兰斯", "蒙特雷", "鲁昂", "圣地亚哥", "科威特城", "基辅", "富士", "帕尔马", "布拉迪斯拉发",
    "科尔多瓦", "贝洛奥里藏特", "伍伦贡", "伯灵顿", "卢布尔雅那", "第戎", "勒阿弗尔", "艾哈迈达巴德", "加尔各答", "科伦坡", "利雅得", "蒂米什瓦拉",
    "贝尔格莱德", "亚历山大", "圣何塞", "库里蒂巴", "本迪戈", "巴拉腊特", "法戈", "谢延娜", "比林斯", "利摩日", "布尔萨", "巴西利亚", "梅斯",
    "麦纳麦", "科希策", "波尔图阿莱格里", "胡志明市", "杜布罗夫尼克", "阿达纳", "瓜达拉哈拉", "普埃布拉", "累西腓", "危地马拉城", "卡拉奇",
    "萨尔瓦多", "基多", "福塔雷萨", "拉合尔", "八打灵再也", "吉马良斯", "萨拉热窝", "第比利斯", "加里宁格勒", "下诺夫哥罗德", "克拉斯诺亚尔斯克",
    "萨马拉", "彼尔姆", "德黑兰", "巴库", "圣胡安", "勒克瑙", "圣多明吥", "卡萨布兰卡", "鄂木斯克", "斯科普里", "弗拉迪沃斯托克", "伏尔加格勒",
    "卡利", "万隆", "瓜亚基尔", "金斯敦", "阿斯塔纳", "马杜赖", "阿拉木图", "地拉那", "金边", "拿骚", "达卡", "拉巴特", "亚松森",
    "萨拉托夫", "哈尔科夫", "托木斯克", "奥伦堡", "卡塔赫纳", "加拉加斯", "敖德萨", "坎普尔", "突尼斯", "利沃夫", "乌兰巴托", "仰光", "奇塔冈",
    "托里亚蒂", "路易港", "巴尔瑙尔", "顿涅茨克", "哈瓦那", "特古西加尔巴", "拉各斯", "第聂伯彼得罗夫斯克", "达喀尔", "比什凯克", "伊热夫斯克",
    "拉帕斯", "达累斯萨拉姆", "亚的斯亚贝巴", "阿尔及尔", "塞瓦斯托波尔", "西班牙港", "杜尚别", "辛菲罗波尔", "哈科特港", "罗安达", "扎波罗热",
    "金沙萨", "喀土穆",
};

// Read from the current settings on each call, not stored at start-up, so static initialisation
// never touches the settings.
std::string ZelConstants::kAppWebIntroURL() { return engine::Settings::Current().GetOr("appWebIntroUrl", ""); }

std::string ZelConstants::GetScreenCaptureImageFullPath() {
    // The folder is asked for at call time, and the path operator puts in the separator. The name
    // comes from the same constant that the relative variant returns, so the two agree.
    return (engine::Application::DataPath() / kScreenCaptureImageName).string();
}

std::string ZelConstants::GetScreenCaptureImageRelativePath() { return kScreenCaptureImageName; }

std::string ZelConstants::GetGlobeIconPNGFullPath() {
    return (engine::Application::PackagedPath() / "globeIcon.png").string();
}

std::optional<std::string> ZelConstants::GetPlatformForAssetBundles(engine::RuntimePlatform platform) {
    // There is no default case, which lets a compiler warn when a platform is added to the
    // enumeration without a decision here. Desktop and Editor leave the switch and share the empty
    // result below, as would any value not listed.
    switch (platform) {
        case engine::RuntimePlatform::Android:
            return "Android";
        case engine::RuntimePlatform::IPhone:
            return "iOS";
        case engine::RuntimePlatform::Desktop:
        case engine::RuntimePlatform::Editor:
            break;
    }
    return std::nullopt;
}

std::optional<std::string> ZelConstants::GetPlatformName() {
    // The result may be empty, so callers must test it before using it as part of a bundle path;
    // on a desktop run it holds nothing.
    return GetPlatformForAssetBundles(engine::Application::GetPlatform());
}

std::string ZelConstants::GetAppRatingURL() { return ""; }

}  // namespace zel
