#!/usr/bin/env python3
"""Archives whose names are written in a code page, without the UTF-8 flag.

    names.py OUTDIR    for each page in NAMES, PAGE.zip, its names encoded in the page and
                       "made by" DOS or NTFS, and PAGE.txt, the names in UTF-8 a line each;
                       utf8.zip and utf8.txt, UTF-8 names without the flag; broken.zip, names in
                       CP932 and two whose bytes are no CP932 text, and broken.txt, the two
                       broken names' bytes in hex, a line each
"""
import os
import sys
import zipfile

NAMES = {
    "CP437": ["Café menu.txt", "Résumé.doc", "Übersicht.xls", "Größe der Räume.txt", "Mañana.txt",
              "Ärger/Brief.txt", "crème brûlée.txt", "naïve.txt", "façade.jpg", "Señor.doc",
              "Über uns/", "Küche.jpg", "fiancée.txt", "Björk.mp3", "Zürich Bahnhof.jpg",
              "Straße.pdf", "Année 2023/Été.jpg", "Noël.txt", "Bücher/Märchen.txt", "Niño.png"],
    "CP850": ["São Paulo.txt", "Coração.doc", "Informação.pdf", "Ålesund.jpg", "Søknad.doc",
              "Øvelse.txt", "Ærø.jpg", "Lições.txt", "Portão.jpg", "Açores.txt", "Mãe.doc",
              "Relatório/Orçamento.xls", "Ação de graças.txt", "Pão de Açúcar.jpg", "Bjørn.txt",
              "Fjellstøl.doc", "Århus/Sommer.jpg", "Avô e Avó.txt", "Exposição.pdf", "Não abrir.txt"],
    "CP866": ["Отчёт за 2023.doc", "Документы/", "Фотографии/Лето.jpg", "Письмо.txt", "Справка.pdf",
              "Договор аренды.doc", "Счёт-фактура.xls", "Презентация.ppt", "Музыка/Песня.mp3",
              "Новый документ.txt", "Заметки.txt", "Расписание.xls", "Книги/Война и мир.txt",
              "Рецепты.doc", "Игры/", "Инструкция.pdf", "Почта.txt", "Резюме Иванова.doc",
              "Смета.xls", "Приказ №5.doc"],
    "CP1251": ["Звіт.doc", "Привіт.txt", "Бюджет 2024.xls", "Київ.jpg", "Україна.txt", "Здравей.txt",
               "Съобщение.doc", "Отчёт.doc", "Документы/", "Фото/Море.jpg", "Письмо директору.txt",
               "Справка о доходах.pdf", "Договор.doc", "Счёт.xls", "Презентация.ppt", "Музыка/",
               "Заметки.txt", "Расписание занятий.xls", "Книги/Пушкин.txt", "Смета работ.xls"],
    "CP932": ["報告書.doc", "写真/夏休み.jpg", "新しいフォルダー/", "会議資料.pdf", "見積書.xls", "議事録.txt",
              "表計算.xls", "ソフトウェア.txt", "予定表.txt", "能力開発.txt", "請求書.pdf", "マニュアル.doc",
              "データ/売上.csv", "履歴書.doc", "東京タワー.jpg", "お知らせ.txt", "プレゼン資料.ppt",
              "音楽/歌.mp3", "日本語テスト.txt", "ダウンロード/"],
    "CP936": ["报告.doc", "新建文件夹/", "会议记录.txt", "照片/风景.jpg", "财务报表.xls", "合同.pdf", "通知.txt",
              "简历.doc", "工作总结.doc", "项目计划.xls", "北京天安门.jpg", "学习资料/数学.pdf",
              "音乐/歌曲.mp3", "说明书.txt", "用户手册.doc", "公司介绍.ppt", "下载/", "年度预算.xls",
              "会议纪要.doc", "产品目录.pdf"],
    "CP949": ["보고서.doc", "새 폴더/", "회의록.txt", "사진/여름.jpg", "계약서.pdf", "견적서.xls", "이력서.doc",
              "공지사항.txt", "프로젝트 계획.xls", "똠방각하.txt", "음악/노래.mp3", "서울 타워.jpg",
              "사용 설명서.pdf", "다운로드/", "예산안.xls", "회사 소개.ppt", "학습 자료/수학.pdf", "일정표.txt",
              "발표 자료.ppt", "한국어 시험.txt"],
    "CP950": ["報告.doc", "新增資料夾/", "會議記錄.txt", "照片/風景.jpg", "財務報表.xls", "合約.pdf", "通知.txt",
              "履歷.doc", "工作總結.doc", "專案計畫.xls", "許功蓋.txt", "台北101.jpg", "學習資料/數學.pdf",
              "音樂/歌曲.mp3", "說明書.txt", "使用者手冊.doc", "公司簡介.ppt", "下載/", "年度預算.xls",
              "產品目錄.pdf"],
}
DOS, NTFS = 0, 10
BROKEN = [b"\x85\x41.txt", b"\xfd\x41.txt"]  # no CP932 text: an unassigned row, a byte no page uses


class RawNameInfo(zipfile.ZipInfo):
    """An entry whose name is written as the bytes given, with no UTF-8 flag."""

    def _encodeFilenameFlags(self):
        return self.raw_name, self.flag_bits & ~0x800


def write(path, raw_names, system):
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for raw in raw_names:
            info = RawNameInfo(raw.decode("latin-1"), (2024, 5, 17, 10, 30, 0))
            info.raw_name = raw
            info.create_system = system
            if raw.endswith(b"/"):
                info.external_attr = 0x10
                z.writestr(info, b"")
            else:
                info.compress_type = zipfile.ZIP_DEFLATED
                z.writestr(info, b"the file called " + raw)


def main(out):
    for k, (page, names) in enumerate(NAMES.items()):
        write(os.path.join(out, page + ".zip"), [n.encode(page.lower()) for n in names], DOS if k % 2 == 0 else NTFS)
        with open(os.path.join(out, page + ".txt"), "w", encoding="utf-8") as f:
            f.write("".join(n + "\n" for n in names))
    utf8 = NAMES["CP866"][:5] + NAMES["CP932"][:5] + NAMES["CP850"][:5]
    write(os.path.join(out, "utf8.zip"), [n.encode("utf-8") for n in utf8], NTFS)
    with open(os.path.join(out, "utf8.txt"), "w", encoding="utf-8") as f:
        f.write("".join(n + "\n" for n in utf8))
    write(os.path.join(out, "broken.zip"), [n.encode("cp932") for n in NAMES["CP932"][:8]] + BROKEN, DOS)
    with open(os.path.join(out, "broken.txt"), "w") as f:
        f.write("".join(b.hex() + "\n" for b in BROKEN))


if __name__ == "__main__":
    main(sys.argv[1])
