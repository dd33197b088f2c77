#!/usr/bin/env python3
"""Writes flat ODS workbooks and has LibreOffice Calc save them as .xls and .xlsx.
Run once by hand (needs soffice); the resulting files are committed, CI never runs this.
Arguments name the workbooks to write (e.g. 公式); without any, all are written.
Formula cells are computed by Calc itself (a private profile that recalculates on load), so the
files carry the results Calc stores with each formula, as a real workbook does."""
import os, subprocess, sys, tempfile
from xml.sax.saxutils import escape

HEAD = '''<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:number="urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0"
 xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2"
 office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
<office:automatic-styles>
 <number:date-style style:name="isodate"><number:year number:style="long"/><number:text>-</number:text><number:month number:style="long"/><number:text>-</number:text><number:day number:style="long"/></number:date-style>
 <number:date-style style:name="cndate"><number:year number:style="long"/><number:text>年</number:text><number:month/><number:text>月</number:text><number:day/><number:text>日</number:text></number:date-style>
 <number:date-style style:name="isotime"><number:year number:style="long"/><number:text>-</number:text><number:month number:style="long"/><number:text>-</number:text><number:day number:style="long"/><number:text> </number:text><number:hours number:style="long"/><number:text>:</number:text><number:minutes number:style="long"/></number:date-style>
 <style:style style:name="d1" style:family="table-cell" style:data-style-name="isodate"/>
 <style:style style:name="d2" style:family="table-cell" style:data-style-name="cndate"/>
 <style:style style:name="d3" style:family="table-cell" style:data-style-name="isotime"/>
</office:automatic-styles>
<office:body><office:spreadsheet>
'''
TAIL = '</office:spreadsheet></office:body></office:document>\n'

def cell(v):
    if v is None:
        return '<table:table-cell/>'
    if isinstance(v, Formula):
        style = f' table:style-name="{v.style}"' if v.style else ''
        return f'<table:table-cell{style} table:formula="{escape(v.text, {chr(34): "&quot;"})}"/>'
    if isinstance(v, tuple):  # ('date', iso, style) or ('datetime', iso, style)
        kind, iso, style = v
        return f'<table:table-cell table:style-name="{style}" office:value-type="date" office:date-value="{iso}"><text:p>{iso}</text:p></table:table-cell>'
    if isinstance(v, (int, float)):
        return f'<table:table-cell office:value-type="float" office:value="{v!r}"><text:p>{v!r}</text:p></table:table-cell>'
    return f'<table:table-cell office:value-type="string"><text:p>{escape(v)}</text:p></table:table-cell>'

class Formula:
    """A cell holding an OpenFormula expression, e.g. Formula('of:=[.G2]*0.9')."""
    def __init__(self, text, style=None):
        self.text, self.style = text, style

def table(name, rows):
    out = [f'<table:table table:name="{escape(name)}">']
    for r in rows:
        out.append('<table:table-row>' + ''.join(cell(v) for v in r) + '</table:table-row>')
    out.append('</table:table>')
    return '\n'.join(out)

PRODUCT_HEAD = ['产品编号', '产品名称', '规格型号', '单位', '进价', '特价进价'] + \
    [f'售价{i}' for i in range(1, 11)] + ['折扣', '库存', '库存下限', '库存上限']

def product(code, name, spec, unit, cost, special, prices, discount, stock, low, high):
    prices = list(prices) + [None] * (10 - len(prices))
    return [code, name, spec, unit, cost, special] + prices + [discount, stock, low, high]

books = {
    '产品': [
        ('说明', [['这张表不是导入的表'], ['产品在“产品”表里']]),
        ('产品', [PRODUCT_HEAD,
                 product(6901234567890, '红苹果汁', '500ml', '瓶', 2.5, 2.3,
                         [3.5, 3.4, 3.3, 3.2, 3.1, 3.0, 2.9, 2.8, 2.7, 2.6], 100, 50, 10, 200),
                 product('A-002', '绿茶', '250g', '盒', 10, 9, [15], 95, 20, 5, 50),
                 product('003', '矿泉水', None, '箱', 12.8, None, [18, 17.5], None, 0, None, None)]),
    ],
    '坏数据': [
        ('坏数据', [PRODUCT_HEAD,
                  product('B001', '白糖', '1kg', '袋', 4, 3.8, [6], 100, 10, 1, 99),
                  product('B002', '红糖', '1kg', '袋', 5, 4.8, [7], 100, 10, 1, 99),
                  product('B003', '冰糖', '1kg', '袋', '四元', 4.8, [8], 100, 10, 1, 99),
                  product('B004', '方糖', '1kg', '盒', 6, 5.8, [9], 100, 10, 1, 99)]),
    ],
    '类型': [
        ('类型', [['文本', '数字', '日期', '代码', '时间'],
                 ['你好', 12.5, ('date', '2024-05-06', 'd1'), 6901234567890, ('datetime', '2024-05-06T13:45:00', 'd3')],
                 ['0012', -3, ('date', '2023-12-31', 'd2'), 12345678901234, None],
                 [None, None, None, None, None],
                 ['空行之后', 0.1, None, 'X-1', None]]),
    ],
    # Formula results: numbers, texts (one longer than a BIFF record), an empty text, a date,
    # booleans and errors; the errors sit in columns the product import does not read.
    '公式': [
        ('公式', [PRODUCT_HEAD + ['核对', '更新日期', '说明', '有货'],
                product('F001', Formula('of:="苹果"&"汁"'), Formula('of:=""'), '瓶', 2, Formula('of:=[.E2]*0.95'),
                        [10, Formula('of:=[.G2]*0.9'), Formula('of:=ROUND([.G2]*0.85;2)')], 100,
                        Formula('of:=10+5'), 1, 99)
                + [Formula('of:=1/0'), Formula('of:=DATE(2024;5;6)+1', 'd1'), Formula('of:=REPT("长";5000)'),
                   Formula('of:=[.G2]>5')],
                product('F002', '绿茶', '250g', '盒', 10, 9, [15, Formula('of:=[.G3]*0.9')], 95, 20, 5, 50)
                + [Formula('of:=NA()'), None, Formula('of:=[.B3]&"（"&[.C3]&"）"'), Formula('of:=[.G3]>100')],
                product('F003', '矿泉水', None, '箱', 3.33, None, [3.33, Formula('of:=[.G4]*0.9')], None, 0, None, None)]),
    ],
    # An error result in 售价2 (H3) and in 售价3 (I4): the import must name them and write nothing.
    '公式错误': [
        ('公式错误', [PRODUCT_HEAD,
                  product('E001', '白糖', '1kg', '袋', 4, 3.8, [6, Formula('of:=[.G2]*0.9')], 100, 10, 1, 99),
                  product('E002', '红糖', '1kg', '袋', 5, 4.8, [0, Formula('of:=1/[.G3]')], 100, 10, 1, 99),
                  product('E003', '冰糖', '1kg', '袋', 5, 4.8, [7, 6, Formula('of:=VLOOKUP("无";[.A1:.A2];1;0)')],
                          100, 10, 1, 99)]),
    ],
    '错表名': [
        ('Sheet1', [PRODUCT_HEAD, product('C001', '食盐', '500g', '袋', 1, 1, [2], 100, 1, 0, 9)]),
    ],
}

CUST_HEAD = ['客户编号', '客户名称', '送货地址', '联系人', '联系电话', '手机', '传真', 'QQ', '网址', 'EMAIL', '备注']
SUPPLIER_HEAD = ['编号', '名称', '地址', '联系人', '电话', '手机', '传真', 'EMAIL', 'QQ', '网址', '备注']
ORDER_HEAD = ['名称', '单位', '客户名称', '数量', '备注']

def without(head, rows, column):
    i = head.index(column)
    return [r[:i] + r[i + 1:] for r in [head] + rows]

CUSTOMERS = [
    ['K001', ' 华南五金 ', '广州', '李四', '020-1234', 13800138000, None, 12345678, None, None, '已有的客户'],
    ['K002', "王's 五金", "O'Brien 路 1 号", '王五', None, None, None, None, None, None, "'); DELETE FROM cust; --"],
    ['K003', '鑫源学校', '佛山', None, None, 13900139000, None, None, 'www.example.cn', 'a@b.cn', None],
    ['K004', '鑫源学校', '同一张表里重名', None, None, None, None, None, None, None, None],
    ['K005', None, '没有名称', None, None, None, None, None, None, None, None],
    [6, '红星超市', '深圳', None, None, None, None, None, None, None, None],
]
SUPPLIERS = [
    ['G001', '改了名的供应商', '上海', None, None, None, None, None, None, None, '编号已有'],
    ["G'02", "王's 五金", '广州', '王五', '020-5678', None, None, None, None, None, None],
    ['G003', '鑫源纸业', '东莞', None, None, 13700137000, None, 'z@y.cn', None, None, None],
    [4, '数字编号', None, None, None, None, None, None, None, None, None],
]
ORDER = [
    ['螺丝', '盒', '华南五金', 10, None],
    ['螺母', '盒', '华南五金', 4, '只有别的客户有这个产品'],
    [' 垫片 ', '个', '华南五金', 0, '数量为 0'],
    ['钉子', '斤', '华南五金', 3, '没有这个产品'],
    ['螺丝', '个', '华南五金', 2, '单位不对'],
    ['垫片', '个', '华南五金', 2.5, None],
]
books.update({
    '客户': [('说明', [['这张表不是导入的表']]), ('客户', [CUST_HEAD] + CUSTOMERS)],
    '客户错表名': [('Sheet1', [CUST_HEAD] + CUSTOMERS)],
    '客户缺列': [('客户缺列', without(CUST_HEAD, CUSTOMERS, 'EMAIL'))],
    '供应商': [('供应商', [SUPPLIER_HEAD] + SUPPLIERS)],
    '供应商错表名': [('Sheet1', [SUPPLIER_HEAD] + SUPPLIERS)],
    '供应商缺列': [('供应商缺列', without(SUPPLIER_HEAD, SUPPLIERS, '网址'))],
    '订单0506': [('订单0506', [ORDER_HEAD] + ORDER)],
    '订单错表名': [('Sheet1', [ORDER_HEAD] + ORDER)],
    '订单缺列': [('订单缺列', without(ORDER_HEAD, ORDER, '数量'))],
})

# A profile of its own that recalculates every formula on load, so the stored results are Calc's.
PROFILE_SETTINGS = '''<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry" xmlns:xs="http://www.w3.org/2001/XMLSchema"
 xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<item oor:path="/org.openoffice.Office.Calc/Formula/Load"><prop oor:name="ODFRecalcMode" oor:op="fuse"><value>0</value></prop></item>
</oor:items>
'''

here = os.path.dirname(os.path.abspath(__file__))
wanted = sys.argv[1:] or list(books)
with tempfile.TemporaryDirectory() as tmp:
    os.makedirs(os.path.join(tmp, 'profile', 'user'))
    with open(os.path.join(tmp, 'profile', 'user', 'registrymodifications.xcu'), 'w', encoding='utf-8') as f:
        f.write(PROFILE_SETTINGS)
    profile = 'file://' + os.path.join(tmp, 'profile')
    for name in wanted:
        sheets = books[name]
        src = os.path.join(tmp, name + '.fods')
        with open(src, 'w', encoding='utf-8') as f:
            f.write(HEAD + '\n'.join(table(n, rows) for n, rows in sheets) + TAIL)
        for fmt, ext in (('xls:MS Excel 97', 'xls'), ('xlsx:Calc MS Excel 2007 XML', 'xlsx')):
            subprocess.run(['soffice', '-env:UserInstallation=' + profile, '--headless',
                            '--convert-to', fmt, '--outdir', here, src],
                           check=True, stdout=subprocess.DEVNULL)
