import QtQuick
import QtTest
import Kivo.Widgets

// Face rows and clusters: their size, which faces they show and the "+N" for the rest.
Item {
    id: test
    width: 300
    height: 200

    Component {
        id: faceView
        Rectangle {
            property var modelData
            property real diameter
            objectName: "face"
            width: diameter
            height: diameter
            radius: diameter / 2
            color: "teal"
        }
    }
    Component {
        id: rowComponent
        FaceRow { face: faceView }
    }
    Component {
        id: clusterComponent
        FaceCluster { face: faceView; size: 60 }
    }

    TestCase {
        name: "FaceGroups"
        when: windowShown

        function faces(group) {
            let out = []
            function walk(i) {
                for (let k = 0; k < i.children.length; ++k) {
                    if (i.children[k].objectName === "face")
                        out.push(i.children[k])
                    walk(i.children[k])
                }
            }
            walk(group)
            return out
        }

        function test_rowSize_data() {
            return [
                { tag: "none", n: 0, width: 0 },
                { tag: "one", n: 1, width: 18 },
                { tag: "three", n: 3, width: 43.92 },
            ]
        }
        function test_rowSize(data) {
            const row = createTemporaryObject(rowComponent, test, { faces: new Array(data.n).fill({}), size: 18, step: 0.72 })
            fuzzyCompare(row.width, data.width, 1e-6)
            compare(row.height, data.n === 0 ? 0 : 18)
            compare(faces(row).length, data.n)
        }

        function test_rowStartsAtTheStartEdge() {
            const row = createTemporaryObject(rowComponent, test, { faces: [{ n: 0 }, { n: 1 }], size: 20, step: 0.5 })
            const first = faces(row).find(f => f.modelData.n === 0)
            compare(first.mapToItem(row, 0, 0).x, 0)
            row.LayoutMirroring.enabled = true
            tryVerify(() => faces(row).find(f => f.modelData.n === 0).mapToItem(row, 0, 0).x === 10)
        }

        function test_clusterShowsUpToFourAndCountsTheRest_data() {
            return [
                { tag: "one, whole", n: 1, shown: 1, more: "" },
                { tag: "four, no bubble", n: 4, shown: 4, more: "" },
                { tag: "five: three and +2", n: 5, shown: 3, more: "+2" },
                { tag: "eight: three and +5", n: 8, shown: 3, more: "+5" },
            ]
        }
        function test_clusterShowsUpToFourAndCountsTheRest(data) {
            const cluster = createTemporaryObject(clusterComponent, test, { faces: new Array(data.n).fill({}) })
            compare(faces(cluster).length, data.shown)
            const bubble = findChild(cluster, "more")
            compare(bubble.visible, data.more !== "")
            if (data.more !== "")
                compare(findChild(bubble, "moreText").text, data.more)
            if (data.n === 1)
                compare(faces(cluster)[0].width, 60, "a single face at the cluster's full size")
        }
    }
}
